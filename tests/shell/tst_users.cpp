// Users and their rights: the users list, the user window's save and
// delete, the change of password, and the gate every way to a function asks.
#include "core/Session.h"
#include "shell/Login.h"
#include "shell/Passwords.h"
#include "shell/Rights.h"
#include "shell/Users.h"
#include "store/Schema.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;

// Each test slot gets a fresh shop database and a fresh scripted prompt from init(). The helpers
// below add users through the same save path the user window uses. They also check logins on a
// separate session, and read stored cells straight from the 用户 table.
class TestUsers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before every test function, and before every data row of changePassword,
    // so no test sees users or prompt texts left by another.
    void init();
    void listHidesPasswordsAndSearches();
    void addChecksBoxesAndRefusesTakenNames();
    void modifyKeepsOrReplacesThePassword();
    void modifyAndDeleteActOnTheRowShown();
    void rightsAreStoredInColumnOrder();
    void changePassword_data();
    void changePassword();
    void changePasswordOfAUserThatIsGone();
    void gateForEntriesAndTill();
    void lastUserAdminStays();
    void rolesFillTheRights();

private:
    // Saves a new user with one right per right column, all granted or all refused, and returns
    // its row id.
    qint64 addUser(const QString& code, const QString& name, const QString& password, bool allRights = true);
    // Tries a real login with its own Session and its own prompt, so login messages never reach
    // m_prompt.
    bool canLogin(const QString& name, const QString& password);
    // Reads one cell of one user row as text, to see what was stored rather than what the list
    // shows.
    QString stored(qint64 rowId, const QString& column);

    std::unique_ptr<test::TempShop> m_shop;
    // Records every message shown, and answers questions from its answers list, so tests can check
    // m_prompt.last() and m_prompt.shown.
    test::ScriptedPrompt m_prompt;
};

void TestUsers::init()
{
    m_shop = std::make_unique<test::TempShop>();
    // Clears the shown messages and queued answers of the previous test.
    m_prompt = {};
}

qint64 TestUsers::addUser(const QString& code, const QString& name, const QString& password, bool allRights)
{
    // A row id of 0 makes the save insert a new user; a known row id makes it update that row.
    users::UserEdit e{0, code, name, password, {}};
    // One bool per column in Schema::rightColumns(), in the same order, which is how save maps
    // rights to columns.
    for (int i = 0; i < Schema::rightColumns().size(); ++i)
        e.rights << allRights;
    const users::SaveResult r = users::save(m_shop->db(), m_prompt, e);
    // QVERIFY2 returns from the function it is written in, which does not compile in a function
    // returning qint64, so it runs inside a void lambda. The failure message is the last text the
    // save showed.
    [&] { QVERIFY2(r.saved(), qPrintable(m_prompt.last())); }();
    return r.rowId;
}

bool TestUsers::canLogin(const QString& name, const QString& password)
{
    Session session;
    test::ScriptedPrompt prompt;
    // Only the LoggedIn outcome counts. A refused password or an unknown name both give false.
    return LoginLogic(m_shop->db(), session, prompt).submit(name, password).outcome == LoginLogic::Outcome::LoggedIn;
}

QString TestUsers::stored(qint64 rowId, const QString& column)
{
    // The column name is pasted into the SQL as a quoted identifier while the row id is bound. The
    // tests pass only fixed column names here.
    return m_shop->db().scalar(QStringLiteral("SELECT \"%1\" FROM 用户 WHERE rowid=?").arg(column), {rowId}).toString();
}

void TestUsers::listHidesPasswordsAndSearches()
{
    // The proposed code follows the highest existing code, not the row count. With nothing stored
    // it is YH0001. After YH0001, YH0002 and YH0010, three rows, it is YH0011.
    QCOMPARE(users::proposeUserCode(m_shop->db()), QStringLiteral("YH0001"));
    addUser("YH0001", "老板", "boss");
    const qint64 anna = addUser("YH0002", "Anna", "a", false);
    addUser("YH0010", "O'Brien", "o");
    QCOMPARE(users::proposeUserCode(m_shop->db()), QStringLiteral("YH0011"));

    const QVector<ListColumn> cols = users::kind().listColumns();
    // Three leading columns (编号, 用户, 密码), 54 right columns at indices 3 to 56, the role at 57 and
    // the row identity last at 58.
    QCOMPARE(cols.size(), 3 + 54 + 1 + 1);
    QCOMPARE(cols.at(57).heading, QStringLiteral("角色"));
    QCOMPARE(cols.at(56).heading, QStringLiteral("操作日志"));
    QCOMPARE(cols.at(0).heading, QStringLiteral("编号"));
    QCOMPARE(cols.at(1).heading, QStringLiteral("用户"));
    QCOMPARE(cols.at(2).heading, QStringLiteral("密码"));
    QCOMPARE(cols.at(3).heading, QStringLiteral("系统管理"));
    QCOMPARE(cols.at(55).heading, QStringLiteral("淘宝图片编辑器"));
    QCOMPARE(cols.last().width, 0); // the row identity is neither shown, printed nor exported

    const QVector<ListRow> all = records::lines(m_shop->db(), users::kind());
    // The list rows come back in the order the users were added, so index 1 is Anna.
    QCOMPARE(all.size(), 3);
    for (const ListRow& r : all) {
        QCOMPARE(r.size(), cols.size());
        QCOMPARE(r.at(users::ColPassword), QStringLiteral("******"));
        // No cell of the row, not only the password cell, may carry the stored hash text.
        QVERIFY(!r.join(u' ').contains("$argon2"));
    }
    QCOMPARE(all.at(1).at(users::ColName), QStringLiteral("Anna"));
    // Anna was added with every right refused, so her first right column reads N.
    QCOMPARE(all.at(1).at(users::ColFirstRight), QStringLiteral("N"));
    QCOMPARE(records::rowId(all.at(1)), anna);
    QCOMPARE(users::line(m_shop->db(), anna), all.at(1));
    // An unknown row id gives an empty row rather than an error.
    QVERIFY(users::line(m_shop->db(), 999).isEmpty());

    struct Case {
        QString item, text;
        QStringList names;
    };
    // The code search matches on containment. 0001 finds only YH0001, because YH0010 does not
    // contain 0001. The injection text is matched as plain text and finds nobody. Items outside
    // queryFields add no condition, so every row is listed.
    const QList<Case> cases{
        {"编号", "0001", {"老板"}},
        {"编号", "YH00", {"老板", "Anna", "O'Brien"}},
        {"用户", "ann", {"Anna"}},                    // LIKE ignores the case of Latin letters
        {"用户", "O'B", {"O'Brien"}},                 // a quote is a plain character
        {"用户", "' OR '1'='1", {}},
        {"名称", "老板", {"老板", "Anna", "O'Brien"}}, // not an item of the box: no condition
        {"密码", "$", {"老板", "Anna", "O'Brien"}},
    };
    // Only 编号 and 用户 are offered as search items; 名称 and 密码 in the cases above are not.
    QCOMPARE(users::kind().queryFields, (QStringList{"编号", "用户"}));
    for (const Case& c : cases) {
        QStringList names;
        for (const ListRow& r : records::lines(m_shop->db(), users::kind(), records::condition(users::kind(), c.item, c.text)))
            names << r.at(users::ColName);
        // On a mismatch, the message names the item, the text and the names actually found.
        QVERIFY2(names == c.names, qPrintable(c.item + " " + c.text + ": " + names.join(',')));
    }
}

void TestUsers::addChecksBoxesAndRefusesTakenNames()
{
    Database& db = m_shop->db();
    struct Case {
        QString code, name, password;
        users::Field refused;
        QString message;
    };
    // Texts are trimmed before the check, and the first empty box in the order code, name,
    // password is the one reported. The second case has all three blank and reports only the code.
    const QList<Case> cases{
        {"", "x", "p", users::Field::Code, "请输入编号。"},
        {" ", "", "", users::Field::Code, "请输入编号。"},
        {"YH0001", "  ", "p", users::Field::Name, "请输入名称。"},
        {"YH0001", "x", "   ", users::Field::Password, "请输入密码。"},
    };
    for (const Case& c : cases) {
        const users::SaveResult r = users::save(db, m_prompt, {0, c.code, c.name, c.password, {}});
        QCOMPARE(r.refused, c.refused);
        QVERIFY(!r.saved());
        QCOMPARE(m_prompt.last(), c.message);
    }
    // None of the refused saves wrote a row.
    QCOMPARE(test::count(db, "用户"), 0);

    // Code, name and password are all trimmed before storing, so the login below uses secret
    // without spaces.
    const qint64 anna = addUser(" YH0001 ", " Anna ", " secret ");
    QCOMPARE(stored(anna, "编号"), QStringLiteral("YH0001"));
    QCOMPARE(stored(anna, "名称"), QStringLiteral("Anna"));
    // The password is stored as a hash, never as typed.
    QVERIFY(isPasswordHash(stored(anna, "密码")));
    QVERIFY(canLogin("Anna", "secret"));

    // Another user may not take the name in any letter case; the same code is accepted.
    for (const QString& taken : {QStringLiteral("Anna"), QStringLiteral("ANNA"), QStringLiteral(" anna")}) {
        // Each of Anna, ANNA and " anna" collides with the stored Anna once trimmed and compared
        // without case, and is refused on the name.
        const users::SaveResult r = users::save(db, m_prompt, {0, "YH0002", taken, "p", {}});
        QCOMPARE(r.refused, users::Field::Name);
        QCOMPARE(m_prompt.last(), QStringLiteral("该用户名已存在，请换个用户名。"));
    }
    // A repeated code is accepted; only names must be unique.
    const qint64 twin = addUser("YH0001", "Bert", "b");
    QCOMPARE(test::count(db, "用户"), 2);
    // Renaming Bert to anna is refused too; Anna may change the case of her own name.
    QCOMPARE(users::save(db, m_prompt, {twin, "YH0001", "anna", "", {}}).refused, users::Field::Name);
    // The name check leaves out the row being saved, so a user may change only the case of her own
    // name.
    QVERIFY(users::save(db, m_prompt, {anna, "YH0001", "ANNA", "", {}}).saved());
    QCOMPARE(stored(anna, "名称"), QStringLiteral("ANNA"));
}

void TestUsers::modifyKeepsOrReplacesThePassword()
{
    Database& db = m_shop->db();
    const qint64 anna = addUser("YH0001", "Anna", "old");
    // Kept so the next save can be shown to leave the hash untouched.
    const QString hash = stored(anna, "密码");

    // An empty password box keeps the stored one.
    QVERIFY(users::save(db, m_prompt, {anna, "YH0001", "Anna", "  ", {}}).saved());
    // A blank password box, even one holding spaces, leaves the stored hash exactly as it was.
    QCOMPARE(stored(anna, "密码"), hash);
    QVERIFY(canLogin("Anna", "old"));

    // A typed one replaces it, trimmed as the login trims.
    QVERIFY(users::save(db, m_prompt, {anna, "YH0001", "Anna", " new ", {}}).saved());
    QVERIFY(stored(anna, "密码") != hash);
    QVERIFY(canLogin("Anna", "new"));
    QVERIFY(!canLogin("Anna", "old"));
    // None of these saves showed a message, and canLogin uses its own prompt.
    QVERIFY(m_prompt.shown.isEmpty());
}

void TestUsers::modifyAndDeleteActOnTheRowShown()
{
    Database& db = m_shop->db();
    // Two users that share a code (codes may repeat).
    const qint64 first = addUser("YH0001", "Anna", "a");
    // Same code as the first user and no rights, so only the row id tells the two apart.
    const qint64 second = addUser("YH0001", "Bert", "b", false);

    // Changing the code renames that row only and keeps its rights.
    QList<bool> rights = users::rightsOf(users::line(db, second));
    QVERIFY(!rights.contains(true));
    // Index 18 of the right columns is 前台零售, as the stored Y below confirms.
    rights[18] = true; // 前台零售
    // The save goes by row id, so the other YH0001 row keeps its code and name.
    QVERIFY(users::save(db, m_prompt, {second, "YH0009", "Bert", "", rights}).saved());
    QCOMPARE(stored(second, "编号"), QStringLiteral("YH0009"));
    QCOMPARE(stored(second, "前台零售"), QStringLiteral("Y"));
    QCOMPARE(stored(first, "编号"), QStringLiteral("YH0001"));
    QCOMPARE(stored(first, "名称"), QStringLiteral("Anna"));

    // Delete asks, and No deletes nothing.
    m_prompt.answers = {Prompt::Answer::No};
    QVERIFY(!records::remove(db, m_prompt, users::kind(), users::line(db, second)));
    QCOMPARE(m_prompt.last(), QStringLiteral("确认删除[YH0009]吗?"));
    QCOMPARE(test::count(db, "用户"), 2);

    // Carl shares Anna's code YH0001. Deleting Carl by his row must leave Anna, which shows the
    // delete goes by row identity and not by code.
    const qint64 third = addUser("YH0001", "Carl", "c");
    m_prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(records::remove(db, m_prompt, users::kind(), users::line(db, third)));
    QCOMPARE(test::count(db, "用户"), 2);
    QVERIFY(!stored(first, "名称").isEmpty());

    // Saving a user that was deleted meanwhile is not reported as saved.
    const users::SaveResult r = users::save(db, m_prompt, {third, "YH0001", "Carl", "", {}});
    QVERIFY(!r.saved());
    QCOMPARE(m_prompt.last(), QStringLiteral("该用户已被删除，修改没有保存。"));
    QCOMPARE(test::count(db, "用户"), 2);
}

void TestUsers::rightsAreStoredInColumnOrder()
{
    Database& db = m_shop->db();
    const QStringList& columns = Schema::rightColumns();
    QList<bool> rights;
    for (int i = 0; i < columns.size(); ++i)
        rights << (i % 3 == 0);
    const users::SaveResult r = users::save(db, m_prompt, {0, "YH0001", "Anna", "a", rights});
    QVERIFY(r.saved());
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(stored(r.rowId, columns.at(i)), i % 3 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    QCOMPARE(users::rightsOf(users::line(db, r.rowId)), rights);

    // Only the exact 'Y' counts as granted when the window reads a row.
    db.exec("UPDATE 用户 SET 系统管理='y', 用户管理='', 更改密码=' Y' WHERE rowid=?", {r.rowId});
    const QList<bool> read = users::rightsOf(users::line(db, r.rowId));
    // y is not Y and an empty text is not Y, so both read as false. " Y" reads as true because the
    // list trims cell texts before rightsOf sees them.
    QCOMPARE(read.mid(0, 3), (QList<bool>{false, false, true})); // the list trims the texts
}

void TestUsers::changePassword_data()
{
    QTest::addColumn<QString>("loginName");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    // Each row either expects success, with no message, or expects exactly this one message and an
    // unchanged hash.
    QTest::addColumn<QString>("message"); // "" when changed
    QTest::newRow("changed") << "Anna" << "old pw" << "new" << "new" << "";
    QTest::newRow("name in another case") << "ANNA" << "old pw" << "new" << "new" << "";
    QTest::newRow("old trimmed as at login") << "Anna" << " old pw " << "new" << "new" << "";
    // Both new texts are trimmed, so the new password is new and login with new succeeds.
    QTest::newRow("new one trimmed") << "Anna" << "old pw" << " new " << " new " << "";
    QTest::newRow("wrong old") << "Anna" << "old" << "new" << "new" << "原密码输入错误，请重新输入。";
    // new and "new " differ as typed. The repeat is compared before trimming, unlike the password
    // that is stored.
    QTest::newRow("repeat differs") << "Anna" << "old pw" << "new" << "new " << "重复输入的新密码不一样，请重新输入。";
    QTest::newRow("same as old") << "Anna" << "old pw" << "old pw" << "old pw" << "新密码与原密码一样，请换个密码重新输入。";
    // No user named Nobody exists, so the change is refused with its own message.
    QTest::newRow("unknown user") << "Nobody" << "old pw" << "new" << "new" << "找不到当前用户，密码没有更改。";
}

void TestUsers::changePassword()
{
    QFETCH(QString, loginName);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    // init runs before each data row, so every row starts from the same single user with password
    // old pw.
    const qint64 anna = addUser("YH0001", "Anna", "old pw");
    const QString before = stored(anna, "密码");
    const bool done = users::changePassword(m_shop->db(), m_prompt, loginName, oldPassword, newPassword, repeated);
    // The function returns true only when the row expects no message.
    QCOMPARE(done, message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(m_prompt.shown.isEmpty());
        QVERIFY(isPasswordHash(stored(anna, "密码")));
        QVERIFY(canLogin("Anna", "new"));
        QVERIFY(!canLogin("Anna", "old pw"));
    } else {
        // A refusal shows exactly one message and nothing else.
        QCOMPARE(m_prompt.shown, QStringList{message});
        QCOMPARE(stored(anna, "密码"), before);
    }
}

void TestUsers::changePasswordOfAUserThatIsGone()
{
    // A password kept from before hashing is checked as the login checks it.
    m_shop->db().insert("用户", {{"编号", "YH0001"}, {"名称", "Old"}, {"密码", "plain "}});
    // The name is found as Old without case. plain matches "plain " once trimmed. An empty new
    // password repeated empty is accepted here, and the login below then succeeds with an empty
    // password.
    QVERIFY(users::changePassword(m_shop->db(), m_prompt, "old", "plain", "", ""));
    QVERIFY(canLogin("Old", ""));

    // The user deleted while logged in: nothing changes and it is said.
    m_shop->db().exec("DELETE FROM 用户");
    // The logged-in name has no row any more, so nothing is written and the refusal is shown.
    QVERIFY(!users::changePassword(m_shop->db(), m_prompt, "Old", "", "x", "x"));
    QCOMPARE(m_prompt.last(), QStringLiteral("找不到当前用户，密码没有更改。"));
}

void TestUsers::gateForEntriesAndTill()
{
    Database& db = m_shop->db();
    const qint64 clerk = addUser("YH0001", "Clerk", "c", false);
    // Grants exactly three rights. Every other right of the clerk stays N.
    db.exec("UPDATE 用户 SET 商品零售单据='Y', 更改密码='Y', 配送销售='Y' WHERE rowid=?", {clerk});

    Session session;
    // Nobody logged in yet: nothing is refused.
    QVERIFY(Rights::mayRun(session, "S11"));
    // CLERK finds the row named Clerk, so the name lookup ignores case.
    Rights::apply(session, db, "CLERK");

    struct Case {
        QString entry;
        QString missing; // "" when it may run
    };
    // Each entry maps to the right it needs, or to none. mnuSysPass needs 系统管理 even though the
    // clerk holds 更改密码.
    const QList<Case> cases{
        {"S11", "前台零售"},         {"S13", "零售退货"},       {"S12", ""},
        {"mnuSaleSong", ""},         {"mnuSysPass", "系统管理"}, // its menu is closed to him
        {"mnuSysInfo", "系统管理"},  {"mnuSkinRed", "系统管理"}, {"mnuSysExit", "系统管理"},
        {"mnuToolWeiXin", ""},       {"mnuHelpContent", ""},    {"mnuToolPic", "淘宝图片编辑器"},
    };
    for (const Case& c : cases) {
        // missingRight names the right that is lacking, and mayRun is true exactly when nothing is
        // lacking.
        QVERIFY2(Rights::missingRight(session, c.entry) == c.missing, qPrintable(c.entry));
        QCOMPARE(Rights::mayRun(session, c.entry), c.missing.isEmpty());
    }

    QVERIFY(!Rights::mayUseTill(session, "零售"));
    QVERIFY(!Rights::mayUseTill(session, "零售退货"));
    // Only 配送 is open, through 配送销售. Retail, retail returns and wholesale are closed to him.
    QVERIFY(Rights::mayUseTill(session, "配送"));
    QVERIFY(!Rights::mayUseTill(session, "批发销售"));
    // checkTill also tells the user which right is missing.
    QVERIFY(!Rights::checkTill(session, m_prompt, "零售"));
    QCOMPARE(m_prompt.last(), QStringLiteral("当前用户没有“前台零售”的权限。"));
    QVERIFY(Rights::checkTill(session, m_prompt, "配送"));
    // The granted check for 配送 added no message, so only the refusal above was shown.
    QCOMPARE(m_prompt.shown.size(), 1);

    QCOMPARE(Rights::missingPanelRight(session, 5), QStringLiteral("前台零售"));
    QCOMPARE(Rights::missingPanelRight(session, 21), QString());  // 商品零售单据
    QCOMPARE(Rights::missingPanelRight(session, 34), QString());  // 配送销售
    // Panel 12 has no entry behind it, so nothing is lacking for it.
    QCOMPARE(Rights::missingPanelRight(session, 12), QString());  // no entry opens it

    // A name without a row gets no right at all.
    Rights::apply(session, db, "Ghost");
    // mnuSaleSong, open to the clerk above, is now refused, because a name with no row gets no
    // right at all.
    QVERIFY(!Rights::mayRun(session, "mnuSaleSong"));
    QVERIFY(!Rights::mayUseTill(session, "配送"));
    // Entries that need no right still run for an unknown user.
    QVERIFY(Rights::mayRun(session, "mnuHelpAbout"));
}

// The last user holding 用户管理 can neither lose it nor be deleted while
// other users remain: nobody could manage the users any more.
void TestUsers::lastUserAdminStays()
{
    Database& db = m_shop->db();
    const qint64 boss = addUser("YH0001", "老板", "b");
    const qint64 clerk = addUser("YH0002", "店员", "c", false);
    // Position of 用户管理 in the right columns, the same position the rights list uses.
    const int admin = int(Schema::rightColumns().indexOf("用户管理"));
    QList<bool> rights = users::rightsOf(users::line(db, boss));
    rights[admin] = false;
    users::SaveResult r = users::save(db, m_prompt, {boss, "YH0001", "老板", "", rights});
    // Dropping the only holder's 用户管理 is refused on the rights, and the stored Y stays.
    QCOMPARE(r.refused, users::Field::Rights);
    QCOMPARE(m_prompt.last(), QStringLiteral("至少保留一个有用户管理权限的用户。"));
    QCOMPARE(stored(boss, "用户管理"), QStringLiteral("Y"));

    // The user confirms with Yes, yet the delete is still refused with the same message.
    m_prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(!records::remove(db, m_prompt, users::kind(), users::line(db, boss)));
    QCOMPARE(m_prompt.last(), QStringLiteral("至少保留一个有用户管理权限的用户。"));
    QCOMPARE(test::count(db, "用户"), 2);

    // With a second holder either may go; the clerk always may.
    QList<bool> all = users::rightsOf(users::line(db, boss));
    // Giving the clerk every right makes a second holder of 用户管理, after which the boss may drop it
    // and be deleted.
    QVERIFY(users::save(db, m_prompt, {clerk, "YH0002", "店员", "", all}).saved());
    QVERIFY(users::save(db, m_prompt, {boss, "YH0001", "老板", "", rights}).saved());
    QCOMPARE(stored(boss, "用户管理"), QStringLiteral("N"));
    m_prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(records::remove(db, m_prompt, users::kind(), users::line(db, boss)));
    // The only user left may be deleted: no one else is locked out.
    m_prompt.answers = {Prompt::Answer::Yes};
    // With the clerk as the only user left, deleting him is allowed.
    QVERIFY(records::remove(db, m_prompt, users::kind(), users::line(db, clerk)));
    QCOMPARE(test::count(db, "用户"), 0);
}

void TestUsers::rolesFillTheRights()
{
    QStringList names;
    for (const users::Role& r : users::roles())
        names << r.name;
    // The roles come in this fixed order.
    QCOMPARE(names, (QStringList{"收银员", "店长", "库管", "财务", "管理员"}));
    const QStringList& columns = Schema::rightColumns();
    for (const users::Role& r : users::roles()) {
        for (const QString& right : r.rights)
            QVERIFY2(columns.contains(right), qPrintable(r.name + ": " + right));
        const QList<bool> rights = users::rightsOfRole(r.name);
        QCOMPARE(rights.size(), columns.size());
        // Each role's rights map back to that role's name, so no two roles share the same mix.
        QCOMPARE(users::roleOf(rights), r.name);
    }
    const QList<bool> cashier = users::rightsOfRole("收银员");
    QVERIFY(cashier[columns.indexOf("前台零售")]);
    // The cashier role leaves out 商品信息.
    QVERIFY(!cashier[columns.indexOf("商品信息")]); // no wholesale prices, no suppliers
    QVERIFY(!users::rightsOfRole("店长")[columns.indexOf("用户管理")]);
    // A user added with every right granted holds no refused right.
    QVERIFY(!users::rightsOf(users::line(m_shop->db(), addUser("YH0001", "甲", "a"))).contains(false));
    // An unknown role name gives an empty list, not a list of refusals.
    QVERIFY(users::rightsOfRole("无此角色").isEmpty());

    // The list names the role the rights make, "自定义" for any other mix.
    QList<bool> mixed = cashier;
    mixed[columns.indexOf("商品信息")] = true;
    // The cashier mix with one extra right matches no role and is named 自定义.
    QCOMPARE(users::roleOf(mixed), QStringLiteral("自定义"));
    Database& db = m_shop->db();
    const users::SaveResult clerk = users::save(db, m_prompt, {0, "YH0002", "乙", "b", cashier});
    const users::SaveResult other = users::save(db, m_prompt, {0, "YH0003", "丙", "c", mixed});
    // Column 57 of a list row holds the role worked out from that user's rights.
    QCOMPARE(users::line(db, clerk.rowId).value(57), QStringLiteral("收银员"));
    QCOMPARE(users::line(db, other.rowId).value(57), QStringLiteral("自定义"));
    // The first user, 甲, holds every right, which names the 管理员 role.
    QCOMPARE(records::lines(db, users::kind()).first().value(57), QStringLiteral("管理员"));
}

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
