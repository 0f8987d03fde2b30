// Members and member types without screens: the list and its query, the
// checks of saving in their order, duplicates, row identity, bad input.
#include "members/MemberTypes.h"
#include "members/Members.h"
#include "store/Database.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

// Builds a member that members::save accepts: card as given, type 金卡, 100 points, issued
// 2024-03-01 and an ISO birthday. The tests spoil one field at a time from this starting point.
members::Member sampleMember(const QString& card = QStringLiteral("1001"))
{
    members::Member m;
    m.card = card;
    m.type = QStringLiteral("金卡");
    m.name = QStringLiteral("张三");
    m.points = QStringLiteral("100");
    m.issued = QDate(2024, 3, 1);
    m.birthday = QStringLiteral("1990-03-15");
    m.phone = QStringLiteral("13800000000");
    return m;
}

// Inserts a 会员类别 row directly, without the checks of memberTypes::save, so tests can create
// duplicate codes and discounts that are not numbers.
void addType(Database& db, const QString& code, const QString& name, const QVariant& discount, int points = 100)
{
    db.insert(QStringLiteral("会员类别"), {{QStringLiteral("编号"), code},
                                           {QStringLiteral("名称"), name},
                                           {QStringLiteral("折扣"), discount},
                                           {QStringLiteral("升级积分"), points}});
}

// Returns the whole 会员 row for a card, with the card bound as a parameter. When no row matches it
// returns an empty map, which the check after the rename relies on.
QVariantMap memberRow(Database& db, const QString& card)
{
    return db.row(QStringLiteral("SELECT * FROM 会员 WHERE 会员卡号=?"), {card});
}

} // namespace

class TestMembersLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typeCodesCountUp();
    void typeChecksInOrder_data();
    void typeChecksInOrder();
    void typeDuplicatesAndRowIdentity();
    void typeDeleteAsksAndLeavesMembers();
    void memberChecksInOrder_data();
    void memberChecksInOrder();
    void birthdayForms_data();
    void birthdayForms();
    void memberAddAndModifyDefaults();
    void memberDiscountFromType();
    void duplicateCardsRefused();
    void modifyAndDeleteHitOnlyTheirRow();
    void queryIsBoundAndWhitelisted();
    void badInputStoredExactly();
    void preselectedType();
};

// Codes are HYLB plus four digits: an empty table gives HYLB0001, and after HYLB0009 the next code
// is HYLB0010.
void TestMembersLogic::typeCodesCountUp()
{
    TempShop shop;
    QCOMPARE(records::proposeCode(shop.db(), memberTypes::kind()), QStringLiteral("HYLB0001"));
    addType(shop.db(), "HYLB0009", "银卡", 0.95);
    QCOMPARE(records::proposeCode(shop.db(), memberTypes::kind()), QStringLiteral("HYLB0010"));
}

// Each row gives a member type to save, the field save should report, the one prompt text expected
// and, on success, the 升级积分 value stored.
void TestMembersLogic::typeChecksInOrder_data()
{
    QTest::addColumn<QStringList>("values"); // code, name, discount, points
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedPoints");
    const int none = int(memberTypes::Field::None);
    QTest::newRow("no code") << QStringList{" ", "金卡", "0.90", "100"} << int(memberTypes::Field::Code)
                             << "请输入编号。" << "";
    // Points are empty as well, yet only the name is reported, because the name check comes first.
    QTest::newRow("no name") << QStringList{"HYLB0001", "", "0.90", ""} << int(memberTypes::Field::Name)
                             << "请输入名称。" << "";
    // A discount of 1.5, 0, 0.00, a negative value, text or an empty string fails, while 1.00
    // passes in a later row.
    for (const char* d : {"1.5", "0", "0.00", "-0.5", "abc", ""})
        QTest::newRow(qPrintable(QStringLiteral("discount %1").arg(d)))
            << QStringList{"HYLB0001", "金卡", d, "100"} << int(memberTypes::Field::Discount) << "请输入正确的折扣值。"
            << "";
    // Zero, negative, text, empty, exponent form and 9999999999 all fail. 0.4 fails too, since
    // fractions are rounded and 0.4 rounds to 0.
    for (const char* p : {"0", "-3", "0.4", "abc", "", "1e3", "9999999999"})
        QTest::newRow(qPrintable(QStringLiteral("points %1").arg(p)))
            << QStringList{"HYLB0001", "金卡", "0.90", p} << int(memberTypes::Field::Points)
            << "请输入正确的升级积分值。" << "";
    // 2.5 is stored as 2 and 3.5 as 4, so halves round to the even neighbour. A discount of
    // exactly 1.00 is accepted.
    QTest::newRow("discount 1, halves to even") << QStringList{"HYLB0001", "金卡", "1.00", "2.5"} << none
                                                << "新增成功。" << "2";
    QTest::newRow("3.5 goes up") << QStringList{"HYLB0001", "金卡", "0.88", "3.5"} << none << "新增成功。" << "4";
}

// memberTypes::save returns the first failing field, or None, and must show exactly one prompt
// titled 提示. A failure leaves the table empty. A success stores the discount text as typed and
// fills line with the same row that records::lines gives.
void TestMembersLogic::typeChecksInOrder()
{
    QFETCH(QStringList, values);
    QFETCH(int, field);
    QFETCH(QString, message);
    QFETCH(QString, storedPoints);
    TempShop shop;
    ScriptedPrompt prompt;
    memberTypes::MemberType t{values[0], values[1], values[2], values[3]};
    ListRow line;
    QCOMPARE(int(memberTypes::save(shop.db(), prompt, t, &line)), field);
    QCOMPARE(prompt.shown, QStringList{message});
    QCOMPARE(prompt.titles, QStringList{"提示"});
    const QVector<ListRow> rows = records::lines(shop.db(), memberTypes::kind());
    if (field != int(memberTypes::Field::None)) {
        QVERIFY(rows.isEmpty());
        return;
    }
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].mid(0, 4), (QStringList{"HYLB0001", "金卡", values[2], storedPoints}));
    QCOMPARE(line, rows[0]);
}

void TestMembersLogic::typeDuplicatesAndRowIdentity()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    addType(db, "HYLB0001", "普通卡", 1);
    addType(db, "HYLB0002", "金卡", 0.9);
    // The tests below read rows in insertion order, so rows[1] is 金卡.
    auto rows = records::lines(db, memberTypes::kind());

    // A second type of an existing code or name is refused on add ...
    QCOMPARE(memberTypes::save(db, prompt, {"HYLB0001", "钻石卡", "0.80", "500"}), memberTypes::Field::Code);
    QCOMPARE(prompt.last(), QStringLiteral("该编号已存在。"));
    QCOMPARE(memberTypes::save(db, prompt, {"HYLB0003", "金卡", "0.80", "500"}), memberTypes::Field::Name);
    QCOMPARE(prompt.last(), QStringLiteral("该会员类型名称已存在。"));
    // ... and on modify, while a type keeps its own code and name.
    auto gold = memberTypes::MemberType::fromRow(rows[1]);
    gold.name = "普通卡";
    QCOMPARE(memberTypes::save(db, prompt, gold), memberTypes::Field::Name);
    gold = memberTypes::MemberType::fromRow(rows[1]);
    gold.discount = "0.85";
    QCOMPARE(memberTypes::save(db, prompt, gold), memberTypes::Field::None);
    QCOMPARE(prompt.last(), QStringLiteral("修改成功。"));
    QCOMPARE(memberTypes::discountOf(db, "金卡"), 0.85);

    // Rows that share a code from older data: a change reaches only its own row.
    addType(db, "HYLB0009", "甲", 1);
    addType(db, "HYLB0009", "乙", 1);
    rows = records::lines(db, memberTypes::kind());
    auto second = memberTypes::MemberType::fromRow(rows[3]);
    second.code = "HYLB0010";
    QCOMPARE(memberTypes::save(db, prompt, second), memberTypes::Field::None);
    QCOMPARE(db.scalar("SELECT 编号 FROM 会员类别 WHERE 名称='甲'").toString(), QStringLiteral("HYLB0009"));
    QCOMPARE(db.scalar("SELECT 编号 FROM 会员类别 WHERE 名称='乙'").toString(), QStringLiteral("HYLB0010"));
}

// Two types share the code HYLB0001. Removing rows[0], 金卡, asks with the code, does nothing on No
// and deletes only that row on Yes.
void TestMembersLogic::typeDeleteAsksAndLeavesMembers()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    addType(db, "HYLB0001", "金卡", 0.9);
    addType(db, "HYLB0001", "银卡", 0.95);
    // The member is saved while 金卡 still exists.
    QCOMPARE(members::save(db, prompt, sampleMember()), members::Field::None);
    const auto rows = records::lines(db, memberTypes::kind());

    prompt.answers = {Prompt::Answer::No};
    QVERIFY(!records::remove(db, prompt, memberTypes::kind(), rows[0]));
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[HYLB0001]吗?"));
    QCOMPARE(test::count(db, "会员类别"), 2);

    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(records::remove(db, prompt, memberTypes::kind(), rows[0]));
    QCOMPARE(records::values(db, memberTypes::kind()), QStringList{"银卡"});
    // The member keeps its type text 金卡; deleting a type does not cascade into 会员.
    QCOMPARE(memberRow(db, "1001").value("会员类型").toString(), QStringLiteral("金卡"));
    // With its type gone a member saved again sells at full price.
    QCOMPARE(memberTypes::discountOf(db, "金卡"), 1.0);
}

// blank indexes the fields array of memberChecksInOrder: card, name, points, birthday, phone,
// type. The rows follow the order in which save checks those fields.
void TestMembersLogic::memberChecksInOrder_data()
{
    QTest::addColumn<int>("blank"); // which field to spoil
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    using F = members::Field;
    QTest::newRow("card") << 0 << "  " << int(F::Card) << "请输入会员卡号。";
    QTest::newRow("name") << 1 << "" << int(F::Name) << "请输入姓名。";
    QTest::newRow("points empty") << 2 << "" << int(F::Points) << "请输入积分。";
    QTest::newRow("points letters") << 2 << "十" << int(F::Points) << "请输入积分。";
    // Points are whole numbers from 0 to 999999999. Letters get the plain request for points,
    // while -1 and 10000000000 get the range message.
    QTest::newRow("points negative") << 2 << "-1" << int(F::Points) << "积分应在0到999999999之间。";
    QTest::newRow("points huge") << 2 << "10000000000" << int(F::Points) << "积分应在0到999999999之间。";
    QTest::newRow("birthday") << 3 << "" << int(F::Birthday) << "请输入会员生日。";
    // 1990-02-30 has the right shape but names no real day, so it gets the message with examples
    // rather than the empty-field one.
    QTest::newRow("birthday no date") << 3 << "1990-02-30" << int(F::Birthday)
                                      << "请输入正确的会员生日，例如 1990-03-15 或 03-15。";
    QTest::newRow("phone") << 4 << "" << int(F::Phone) << "请输入联系电话。";
    QTest::newRow("type") << 5 << "" << int(F::Type) << "请选择会员类型。";
}

void TestMembersLogic::memberChecksInOrder()
{
    QFETCH(int, blank);
    QFETCH(QString, value);
    QFETCH(int, field);
    QFETCH(QString, message);
    TempShop shop;
    ScriptedPrompt prompt;
    members::Member m = sampleMember();
    // Pointers into m in check order, so one index both spoils a field and clears every field
    // after it.
    QString* fields[] = {&m.card, &m.name, &m.points, &m.birthday, &m.phone, &m.type};
    *fields[blank] = value;
    // Every later field is empty too: only the first problem is told.
    for (int i = blank + 1; i < 6; ++i)
        fields[i]->clear();
    // Exactly one message, titled 提示, and no row written.
    QCOMPARE(int(members::save(shop.db(), prompt, m)), field);
    QCOMPARE(prompt.shown, QStringList{message});
    QCOMPARE(prompt.titles, QStringList{"提示"});
    QCOMPARE(test::count(shop.db(), "会员"), 0);
}

// normalBirthday returns yyyy-MM-dd for a full date and MM-dd for a month and day, padding
// one-digit parts, and an empty string for anything it rejects.
void TestMembersLogic::birthdayForms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("iso") << "1990-03-15" << "1990-03-15";
    QTest::newRow("short") << "1990-3-5" << "1990-03-05";
    QTest::newRow("slashes") << "1990/3/5" << "1990-03-05";
    QTest::newRow("digits") << "19900305" << "1990-03-05";
    QTest::newRow("chinese") << "1990年3月5日" << "1990-03-05";
    QTest::newRow("month-day") << "3-5" << "03-05";
    QTest::newRow("month-day chinese") << "3月5日" << "03-05";
    // 02-29 without a year is accepted, since that day exists in leap years.
    QTest::newRow("leap day") << "02-29" << "02-29";
    QTest::newRow("no day") << "1990-02-30" << "";
    QTest::newRow("words") << "春天" << "";
    // A trailing quote makes an otherwise valid date unacceptable.
    QTest::newRow("quote") << "1990-03-15'" << "";
}

void TestMembersLogic::birthdayForms()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(members::normalBirthday(typed), stored);
}

// Adding fills empty QQ, address and remark with 无 in the table and stores the issue date and the
// normalised birthday as text. It also returns through line the same row that records::lines
// lists.
void TestMembersLogic::memberAddAndModifyDefaults()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    addType(db, "HYLB0001", "金卡", 0.9);
    members::Member m = sampleMember();
    m.birthday = "1990-3-15";
    ListRow line;
    QCOMPARE(members::save(db, prompt, m, &line), members::Field::None);
    QCOMPARE(prompt.last(), QStringLiteral("新增成功。"));
    QVariantMap r = memberRow(db, "1001");
    for (const char* c : {"会员QQ", "联系地址", "备注"})
        QCOMPARE(r.value(c).toString(), QStringLiteral("无"));
    QCOMPARE(r.value("发卡日期").toString(), QStringLiteral("2024-03-01"));
    QCOMPARE(r.value("会员生日").toString(), QStringLiteral("1990-03-15"));
    QCOMPARE(r.value("积分").toDouble(), 100.0);
    const QVector<ListRow> rows = records::lines(db, members::kind());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(line, rows[0]);
    // Compares the columns before ColRowId: card, type, name, points, issued, birthday, phone and
    // the three optional texts. Columns from ColRowId on are left out.
    QCOMPARE(rows[0].mid(0, members::ColRowId),
             (QStringList{"1001", "金卡", "张三", "100", "2024-03-01", "1990-03-15", "13800000000", "无", "无", "无"}));

    // Modify: the optional fields are stored as typed (empty), shown "无".
    m = members::Member::fromRow(rows[0]);
    m.qq.clear();
    m.address = "长街 1 号";
    m.points = "250";
    QCOMPARE(members::save(db, prompt, m, &line), members::Field::None);
    QCOMPARE(prompt.last(), QStringLiteral("修改成功。"));
    r = memberRow(db, "1001");
    QVERIFY(!r.value("会员QQ").isNull());
    QCOMPARE(r.value("会员QQ").toString(), QString());
    QCOMPARE(r.value("联系地址").toString(), QStringLiteral("长街 1 号"));
    QCOMPARE(line.value(members::ColQQ), QStringLiteral("无"));
    QCOMPARE(line.value(members::ColPoints), QStringLiteral("250"));
    // Modify updated the one row instead of adding a second.
    QCOMPARE(test::count(db, "会员"), 1);
}

// A member's 折扣 is copied from its type's discount at save. An unknown type, or a discount that is
// not a number, gives 1.0.
void TestMembersLogic::memberDiscountFromType()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    addType(db, "HYLB0001", "金卡", 0.9);
    // A text in the number column comes only from an older file; the
    // server's number column cannot hold one.
    if (!test::onServer())
        addType(db, "HYLB0002", "坏卡", "abc");
    // Cards 1, 2 and 3 take 金卡, a type that does not exist, and 坏卡. Off the server 坏卡 holds text;
    // on the server it is never added. Either way card 3 gets 1.0.
    struct Case {
        const char* card;
        const char* type;
        double discount;
    } cases[] = {{"1", "金卡", 0.9}, {"2", "无此类", 1.0}, {"3", "坏卡", 1.0}};
    for (const Case& c : cases) {
        members::Member m = sampleMember(c.card);
        m.type = c.type;
        QCOMPARE(members::save(db, prompt, m), members::Field::None);
        QCOMPARE(memberRow(db, c.card).value("折扣").toDouble(), c.discount);
    }
    // The member's 折扣 is a copy: a changed type reaches it at its next save.
    db.exec("UPDATE 会员类别 SET 折扣=0.8 WHERE 名称='金卡'");
    QCOMPARE(memberRow(db, "1").value("折扣").toDouble(), 0.9);
    // The first listed member is card 1, and saving it again copies the new 0.8.
    members::Member m = members::Member::fromRow(records::lines(db, members::kind()).first());
    QCOMPARE(members::save(db, prompt, m), members::Field::None);
    QCOMPARE(memberRow(db, "1").value("折扣").toDouble(), 0.8);
}

// The card is trimmed before the duplicate check, so " 1001 " clashes with 1001. Cards are
// compared with case, so a1 and A1 are two cards.
void TestMembersLogic::duplicateCardsRefused()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    QCOMPARE(members::save(db, prompt, sampleMember("1001")), members::Field::None);
    QCOMPARE(members::save(db, prompt, sampleMember("1002")), members::Field::None);
    QCOMPARE(members::save(db, prompt, sampleMember(" 1001 ")), members::Field::Card);
    QCOMPARE(prompt.last(), QStringLiteral("该会员卡号已存在。"));
    // Card numbers are exact: another case is another card.
    QCOMPARE(members::save(db, prompt, sampleMember("a1")), members::Field::None);
    QCOMPARE(members::save(db, prompt, sampleMember("A1")), members::Field::None);

    // at(1) is card 1002. Moving it onto 1001 is refused, and its row keeps its old name.
    members::Member second = members::Member::fromRow(records::lines(db, members::kind()).at(1));
    second.card = "1001";
    QCOMPARE(members::save(db, prompt, second), members::Field::Card);
    QCOMPARE(prompt.last(), QStringLiteral("该会员卡号已存在。"));
    QCOMPARE(memberRow(db, "1002").value("会员名称").toString(), QStringLiteral("张三"));
    // Saving a member under its own card is no duplicate.
    second.card = "1002";
    second.name = "李四";
    QCOMPARE(members::save(db, prompt, second), members::Field::None);
    QCOMPARE(memberRow(db, "1002").value("会员名称").toString(), QStringLiteral("李四"));
}

void TestMembersLogic::modifyAndDeleteHitOnlyTheirRow()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    QCOMPARE(members::save(db, prompt, sampleMember("1001")), members::Field::None);
    // Two rows of one card from older data.
    db.insert("会员", {{"会员卡号", "7"}, {"会员名称", "甲"}, {"积分", 1}});
    db.insert("会员", {{"会员卡号", "7"}, {"会员名称", "乙"}, {"积分", 2}});
    // Three rows: 1001, then the two card-7 rows 甲 and 乙, so rows[2] is 乙.
    QVector<ListRow> rows = records::lines(db, members::kind());
    QCOMPARE(rows.size(), 3);

    // A card changed from 1001 to 1002 updates the row that had 1001.
    members::Member m = members::Member::fromRow(rows[0]);
    m.card = "1002";
    QCOMPARE(members::save(db, prompt, m), members::Field::None);
    QVERIFY(memberRow(db, "1001").isEmpty());
    QCOMPARE(memberRow(db, "1002").value("会员名称").toString(), QStringLiteral("张三"));

    // No, then Yes: the first remove returns false and keeps all three rows. The second removes
    // only rows[2], leaving 甲 as the single card 7.
    prompt.answers = {Prompt::Answer::No, Prompt::Answer::Yes};
    QVERIFY(!records::remove(db, prompt, members::kind(), rows[2]));
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[7]吗?"));
    QCOMPARE(test::count(db, "会员"), 3);
    QVERIFY(records::remove(db, prompt, members::kind(), rows[2]));
    const QList<QVariantMap> left = db.rows("SELECT 会员名称 FROM 会员 WHERE 会员卡号='7'");
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().value("会员名称").toString(), QStringLiteral("甲"));
}

// Cards with a quote and a percent sign show that the query text reaches the database as a bound
// value and not as SQL.
void TestMembersLogic::queryIsBoundAndWhitelisted()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    for (const char* card : {"1001", "2002", "30'3", "40%4"})
        QCOMPARE(members::save(db, prompt, sampleMember(card)), members::Field::None);
    // Lists the rows matching a ListQuery built from the field and text and returns each row's
    // card, in list order.
    auto cards = [&](const QString& field, const QString& text) {
        QStringList out;
        for (const ListRow& r : records::lines(db, members::kind(), ListQuery::make(members::kind().queryFields, field, text)))
            out << r[members::ColCard];
        return out;
    };
    // The text is trimmed and matched as a substring, so " 00 " finds 1001 and 2002.
    QCOMPARE(cards("会员卡号", " 00 "), (QStringList{"1001", "2002"}));
    QCOMPARE(cards("会员卡号", "'"), QStringList{"30'3"});
    // The quote and OR text are searched literally, and no card contains them.
    QCOMPARE(cards("会员卡号", "0'3' OR 1=1 --"), QStringList());
    // A typed % or _ keeps acting as a wildcard.
    QCOMPARE(cards("会员卡号", "%"), (QStringList{"1001", "2002", "30'3", "40%4"}));
    // _ matches one character, so 0_3 finds 30'3 through the 0, the quote and the 3.
    QCOMPARE(cards("会员卡号", "0_3"), QStringList{"30'3"});
    QCOMPARE(cards("会员名称", "张"), (QStringList{"1001", "2002", "30'3", "40%4"}));
    // Every sample birthday is 1990-03-15, so 03-15 matches all four.
    QCOMPARE(cards("会员生日", "03-15"), (QStringList{"1001", "2002", "30'3", "40%4"}));
    QCOMPARE(cards("会员QQ", "x"), QStringList());
    // A field that is not on the chooser gives no condition.
    QCOMPARE(cards("备注\" OR 1=1 --", "x"), (QStringList{"1001", "2002", "30'3", "40%4"}));
    // queryFields is the list passed to ListQuery::make, against which the chosen field is
    // checked.
    QCOMPARE(members::kind().queryFields,
             (QStringList{"会员卡号", "会员类型", "会员名称", "联系电话", "会员生日", "会员QQ"}));
}

// Quotes, a backslash, % and _, emoji, a newline and 5000 characters all survive save and a reopen
// unchanged, both for a member and for a type named with emoji plus the long text.
void TestMembersLogic::badInputStoredExactly()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Database& db = shop.db();
    const QString longText(5000, QChar(u'长'));
    const QString emoji = QStringLiteral("😀会员🎉");
    const QString quotes = QStringLiteral("O'Brien \"老\" %_\\");
    members::Member m = sampleMember(quotes);
    m.name = emoji;
    m.phone = longText;
    m.remark = QStringLiteral("第一行\n第二行");
    m.address = quotes;
    QCOMPARE(members::save(db, prompt, m), members::Field::None);
    // Reading after a reopen checks what was written to the shop's storage.
    shop.reopen();
    const QVariantMap r = memberRow(shop.db(), quotes);
    QCOMPARE(r.value("会员名称").toString(), emoji);
    QCOMPARE(r.value("联系电话").toString(), longText);
    QCOMPARE(r.value("备注").toString(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(r.value("联系地址").toString(), quotes);

    memberTypes::MemberType t{QStringLiteral("HY'LB"), emoji + longText, "0.50", "10"};
    QCOMPARE(memberTypes::save(shop.db(), prompt, t), memberTypes::Field::None);
    // values lists the type names, and the one saved name comes back whole.
    QCOMPARE(records::values(shop.db(), memberTypes::kind()), QStringList{emoji + longText});
}

// With no types nothing is preselected (-1); with one or two types index 0 is preselected; with 3
// or 7 types index 2.
void TestMembersLogic::preselectedType()
{
    QCOMPARE(members::preselectedType(0), -1);
    QCOMPARE(members::preselectedType(1), 0);
    QCOMPARE(members::preselectedType(2), 0);
    QCOMPARE(members::preselectedType(3), 2);
    QCOMPARE(members::preselectedType(7), 2);
}

// Generates main for this test class; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(TestMembersLogic)
#include "tst_members_logic.moc"
