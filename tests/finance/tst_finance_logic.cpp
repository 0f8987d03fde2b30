/*
 * Tests the wage record rules by calling records::save, proposeCode, lines and remove against a
 * fresh TempShop database. ScriptedPrompt records every message shown and supplies the Yes/No
 * answers the tests script. Each test builds the wage RecordKind with kind() and a 13-value form
 * list whose positions are 0 code, 1 name, 2 date, 3 handler, 4–11 amounts and 12 remark. save
 * returns -1 when it stores the record; otherwise it returns the index of the first refused field,
 * shows one message and stores nothing. Stored rows are reached by the rowid carried in the
 * ListRow that a save or a listing returns, so two rows with the same code can still be told
 * apart.
 */
#include "core/Records.h"
#include "finance/Wages.h"
#include "store/Database.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

// Builds the wage kind with a callback that always returns 管理员, the same name the filled form uses
// as handler.
RecordKind kind()
{
    return wages::kind([] { return QStringLiteral("管理员"); });
}

// A filled form: code, name, date, handler, the eight amounts, remark.
QStringList form(const QString& code = QStringLiteral("YGGZ0001"), const QString& name = QStringLiteral("张三"))
{
    // Only the base wage (3000), the amount at index 5 (200.5) and the amount at index 11 (50) are
    // filled; the other amounts and the remark are empty, and amountsAndRemarkAsStored shows the
    // save turning them into 0.00 and 无.
    return {code, name, QStringLiteral("2026-12-01"), QStringLiteral("管理员"), QStringLiteral("3000"),
            QStringLiteral("200.5"), QString(), QString(), QString(), QString(), QString(), QStringLiteral("50"),
            QString()};
}

// Reads back exactly one stored row by SQLite rowid, bound as a parameter, so a test can inspect
// the record a save produced.
QVariantMap stored(Database& db, qint64 rowid)
{
    return db.row(QStringLiteral("SELECT * FROM 员工工资 WHERE rowid=?"), {rowid});
}

} // namespace

class TestFinanceLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codesFollowTheLastStored();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void amountsAndRemarkAsStored();
    void badInputIsRefusedAndNothingStored_data();
    void badInputIsRefusedAndNothingStored();
    void updateAndDeleteTouchOnlyTheListedRow();
    void queryIsBoundAndWhitelisted();
};

// On an empty table the proposal is YGGZ0001; once that code is stored the proposal becomes
// YGGZ0002, so proposals are derived from what is stored.
void TestFinanceLogic::codesFollowTheLastStored()
{
    TempShop shop;
    const RecordKind k = kind();
    QCOMPARE(records::proposeCode(shop.db(), k), QStringLiteral("YGGZ0001"));
    ScriptedPrompt p;
    // The last argument 0 asks for a new record; updateAndDeleteTouchOnlyTheListedRow passes a
    // row's rowid there to modify that row instead.
    QCOMPARE(records::save(shop.db(), p, k, form(), 0), -1);
    QCOMPARE(records::proposeCode(shop.db(), k), QStringLiteral("YGGZ0002"));
}

// Each row names the required field index to clear and the message expected; the date at index 2
// is not in this list because badInputIsRefusedAndNothingStored covers it.
void TestFinanceLogic::requiredFieldsInOrder_data()
{
    QTest::addColumn<int>("cleared");
    QTest::addColumn<QString>("message");
    QTest::newRow("编号") << 0 << QStringLiteral("请输入编号。");
    QTest::newRow("员工名称") << 1 << QStringLiteral("请输入姓名。");
    QTest::newRow("经手人") << 3 << QStringLiteral("请输入经手人。");
    QTest::newRow("基本工资") << 4 << QStringLiteral("请输入基本工资。");
}

void TestFinanceLogic::requiredFieldsInOrder()
{
    QFETCH(int, cleared);
    QFETCH(QString, message);
    TempShop shop;
    ScriptedPrompt p;
    // Every later required field is empty too: the first one is named.
    QStringList values = form();
    // Blanks with spaces every required field from the cleared one through index 4, skipping the
    // date at 2. This checks that spaces count as empty and that only the first gap is reported:
    // clearing index 1 also empties 3 and 4, yet only the name message appears.
    for (int i = cleared; i <= 4; ++i)
        if (i != 2)
            values[i] = QStringLiteral("  ");
    // The returned value is the index of the refused field, which a form can use to focus it.
    QCOMPARE(records::save(shop.db(), p, kind(), values, 0), cleared);
    QCOMPARE(p.shown, QStringList{message});
    QCOMPARE(test::count(shop.db(), QStringLiteral("员工工资")), 0);
}

void TestFinanceLogic::amountsAndRemarkAsStored()
{
    TempShop shop;
    ScriptedPrompt p;
    const RecordKind k = kind();
    ListRow line;
    // Passing &line asks save to fill in the list row it produced; that row carries the rowid read
    // on the next lines.
    QCOMPARE(records::save(shop.db(), p, k, form(), 0, &line), -1);
    QCOMPARE(p.last(), QStringLiteral("新增成功。"));
    const QVariantMap r = stored(shop.db(), records::rowId(line));
    QCOMPARE(r.value(QStringLiteral("补贴")).toDouble(), 200.5);
    QCOMPARE(r.value(QStringLiteral("奖金")).toDouble(), 0.0); // an empty amount is 0.00, never 无
    QCOMPARE(r.value(QStringLiteral("备注")).toString(), QStringLiteral("无"));
    QCOMPARE(r.value(QStringLiteral("日期")).toString(), QStringLiteral("2026-12-01"));
    // The first 13 cells mirror the form with every amount formatted to two decimals, so 200.5
    // shows as 200.50 and an empty amount as 0.00; the remark shows 无.
    QCOMPARE(line.mid(0, 13),
             (QStringList{QStringLiteral("YGGZ0001"), QStringLiteral("张三"), QStringLiteral("2026-12-01"),
                          QStringLiteral("管理员"), QStringLiteral("3000.00"), QStringLiteral("200.50"),
                          QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                          QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("50.00"),
                          QStringLiteral("无")}));
    // The list reads the row back the same way.
    const QVector<ListRow> lines = records::lines(shop.db(), k);
    // A fresh listing holds just this record, and its whole row, including anything past the 13
    // visible cells, equals the row save returned.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first(), line);
}

void TestFinanceLogic::badInputIsRefusedAndNothingStored_data()
{
    // Each row overwrites one field of the good form with a bad value; the same index is the value
    // save must return.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters in the base wage") << 4 << QStringLiteral("3千") << QStringLiteral("基本工资必须是数字。");
    QTest::newRow("letters in a deduction") << 11 << QStringLiteral("abc") << QStringLiteral("扣款必须是数字。");
    // 5000 characters against the 255-character limit named in the message.
    QTest::newRow("5,000-character remark") << 12 << QString(5000, u'长') << QStringLiteral("备注不能超过255个字。");
    // The text has the right shape but month 13 and day 40, so it cannot be read as a date.
    QTest::newRow("no date") << 2 << QStringLiteral("2026-13-40") << QStringLiteral("日期不是有效的日期。");
}

void TestFinanceLogic::badInputIsRefusedAndNothingStored()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    TempShop shop;
    ScriptedPrompt p;
    QStringList values = form();
    values[field] = value;
    QCOMPARE(records::save(shop.db(), p, kind(), values, 0), field);
    QCOMPARE(p.shown, QStringList{message});
    QCOMPARE(test::count(shop.db(), QStringLiteral("员工工资")), 0);
}

// The two raw inserts share the code YGGZ0001 and skip save, so modify and delete can only tell
// the rows apart by rowid.
void TestFinanceLogic::updateAndDeleteTouchOnlyTheListedRow()
{
    TempShop shop;
    Database& db = shop.db();
    const RecordKind k = kind();
    // Older data may hold two records with one code.
    for (const char* who : {"张三", "李四"})
        db.insert(QStringLiteral("员工工资"), {{QStringLiteral("编号"), QStringLiteral("YGGZ0001")},
                                              {QStringLiteral("名称"), QString::fromUtf8(who)},
                                              {QStringLiteral("日期"), QStringLiteral("2026-11-30")},
                                              {QStringLiteral("经手人"), QStringLiteral("管理员")},
                                              {QStringLiteral("基本工资"), 100}});
    // Rows come back in insertion order: 张三 first, then 李四.
    QVector<ListRow> lines = records::lines(db, k);
    QCOMPARE(lines.size(), 2);
    ScriptedPrompt p;
    // Modify the second row, giving it a new code: the first keeps its own.
    QStringList values = lines.at(1).mid(0, 13);
    values[0] = QStringLiteral("YGGZ0002");
    values[4] = QStringLiteral("4000");
    ListRow line;
    // A nonzero rowid turns the save into a modify, which the 修改成功 message confirms.
    QCOMPARE(records::save(db, p, k, values, records::rowId(lines.at(1)), &line), -1);
    QCOMPARE(p.last(), QStringLiteral("修改成功。"));
    lines = records::lines(db, k);
    // The first row still has its base wage of 100.00, so only the listed row changed.
    QCOMPARE(lines.at(0).value(wages::ColBase), QStringLiteral("100.00"));
    QCOMPARE(lines.at(1).value(wages::ColCode), QStringLiteral("YGGZ0002"));
    QCOMPARE(lines.at(1).value(wages::ColBase), QStringLiteral("4000.00"));
    // Delete: asked by code, No keeps it, Yes removes that row only.
    p.answers = {Prompt::Answer::No, Prompt::Answer::Yes};
    QVERIFY(!records::remove(db, p, k, lines.at(0)));
    // The confirmation names the row's code.
    QCOMPARE(p.last(), QStringLiteral("确认删除[YGGZ0001]吗?"));
    QVERIFY(records::remove(db, p, k, lines.at(0)));
    lines = records::lines(db, k);
    QCOMPARE(lines.size(), 1);
    // Only 李四's row remains, so the delete removed the one row it was given even though the other
    // row once had the same code.
    QCOMPARE(lines.at(0).value(wages::ColName), QStringLiteral("李四"));
}

// Three saved rows, one name containing a single quote, show that the query text is bound as a
// value.
void TestFinanceLogic::queryIsBoundAndWhitelisted()
{
    TempShop shop;
    Database& db = shop.db();
    const RecordKind k = kind();
    ScriptedPrompt p;
    QCOMPARE(records::save(db, p, k, form(QStringLiteral("YGGZ0001"), QStringLiteral("张三")), 0), -1);
    QCOMPARE(records::save(db, p, k, form(QStringLiteral("YGGZ0002"), QStringLiteral("王五")), 0), -1);
    QCOMPARE(records::save(db, p, k, form(QStringLiteral("YGGZ0003"), QStringLiteral("张'小")), 0), -1);
    // Lists the rows filtered through ListQuery::make over the kind's queryFields and collects the
    // names they show.
    auto names = [&](const QString& field, const QString& text) {
        QStringList out;
        for (const ListRow& l : records::lines(db, k, ListQuery::make(k.queryFields, field, text)))
            out << l.value(wages::ColName);
        return out;
    };
    // 张 matches part of a name, so it finds both names containing it and leaves out 王五.
    QCOMPARE(names(QStringLiteral("名称"), QStringLiteral("张")), (QStringList{QStringLiteral("张三"), QStringLiteral("张'小")}));
    // A lone quote finds only the name that contains one, without breaking the statement.
    QCOMPARE(names(QStringLiteral("名称"), QStringLiteral("'")), QStringList{QStringLiteral("张'小")});
    // Part of a code also matches: 0002 finds YGGZ0002.
    QCOMPARE(names(QStringLiteral("编号"), QStringLiteral("0002")), QStringList{QStringLiteral("王五")});
    QCOMPARE(names(QStringLiteral("备注"), QStringLiteral("zz")).size(), 3); // not a choice: no condition
}

// QTEST_GUILESS_MAIN runs these tests without a widget application, since no widgets are created
// here.
QTEST_GUILESS_MAIN(TestFinanceLogic)
#include "tst_finance_logic.moc"
