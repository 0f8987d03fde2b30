/*
 * Drives LoginLogic against a TempShop seeded once with four users. Each submit is checked for its
 * outcome, its focus hint and the prompt text it shows. Failures are counted across names and
 * across successes, and the fourth counted failure ends the program. The tests also cover plain
 * stored passwords turning into hashes, relogin from the lock screen, cancel while locked, and the
 * one-time creation of the first administrator. ScriptedPrompt records every message and title and
 * plays back scripted answers, so no dialog opens. Tests that need an empty user table or a plain
 * password build their own TempShop.
 */
#include "shell/Login.h"
#include "shell/Passwords.h"
#include "shell/Rights.h"
#include "core/Session.h"
#include "store/Schema.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;

class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void submit_data();
    void submit();
    void fourthFailureEndsEvenForAnotherName();
    void legacyPlainPasswordIsHashedOnFirstLogin();
    void lockAndReloginAsAnotherUser();
    void cancel();
    void firstAdmin();

private:
    // Built once in initTestCase and shared by the tests. Each test makes its own Session and
    // LoginLogic on it.
    std::unique_ptr<test::TempShop> m_shop;
};

// Inserts one user with every right column set to rights. stored goes into the password column
// unchanged, so callers can pass a hash, an empty string or plain text.
static void addUser(Database& db, const QString& code, const QString& name, const QString& stored,
                    const QString& rights = QStringLiteral("Y"))
{
    QVariantMap v{{"编号", code}, {"名称", name}, {"密码", stored}};
    for (const QString& r : Schema::rightColumns())
        v.insert(r, rights);
    db.insert("用户", v);
}

void TestLogin::initTestCase()
{
    m_shop = std::make_unique<test::TempShop>();
    Database& db = m_shop->db();
    addUser(db, "YH0001", "Boss", hashPassword("Secret 1"));
    addUser(db, "YH0002", "O'Neil", hashPassword("q"));
    addUser(db, "YH0003", "收银员", QString()); // empty stored password
    // A hash padded with blanks, and every right N. The "stored hash with blanks" row expects the
    // stored value to be trimmed before matching. lockAndReloginAsAnotherUser relies on the N
    // rights.
    addUser(db, "YH0004", "店员", QStringLiteral("  ") + hashPassword("x") + QStringLiteral(" "), "N");
}

void TestLogin::submit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // The enums go into the data table as int, so QFETCH and QCOMPARE need no registered enum
    // types.
    const int in = int(LoginLogic::Outcome::LoggedIn), stay = int(LoginLogic::Outcome::Stay);
    const int none = int(LoginLogic::Focus::None), nameF = int(LoginLogic::Focus::UserName),
              pwF = int(LoginLogic::Focus::Password);
    const QString wrong = "密码错误,请重新输入密码!";
    // An empty or unknown name returns focus to the name box, and a wrong password sends it to the
    // password box. Names match in any case; a typed password is trimmed at both ends, but case
    // and inner spaces count.
    QTest::newRow("empty name") << "" << "x" << stay << nameF << "请输入用户名！" << "Merxa";
    QTest::newRow("unknown name") << "nobody" << "x" << stay << nameF << "用户名不存在，请重新输入。" << "提示窗口";
    QTest::newRow("exact") << "Boss" << "Secret 1" << in << none << "" << "";
    QTest::newRow("name any case") << "bOSS" << "Secret 1" << in << none << "" << "";
    QTest::newRow("password trimmed") << "Boss" << "  Secret 1\t " << in << none << "" << "";
    QTest::newRow("password case") << "Boss" << "secret 1" << stay << pwF << wrong << "Merxa";
    QTest::newRow("inner space counts") << "Boss" << "Secret1" << stay << pwF << wrong << "Merxa";
    QTest::newRow("quote in name") << "o'neil" << "q" << in << none << "" << "";
    // An empty stored password accepts only input that is blank after trimming: three spaces log
    // in, "a" does not.
    QTest::newRow("empty stored, empty typed") << "收银员" << "   " << in << none << "" << "";
    QTest::newRow("empty stored, typed") << "收银员" << "a" << stay << pwF << wrong << "Merxa";
    QTest::newRow("stored hash with blanks") << "店员" << "x" << in << none << "" << "";
}

void TestLogin::submit()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, outcome);
    QFETCH(int, focus);
    QFETCH(QString, message);
    QFETCH(QString, title);
    Session session;
    test::ScriptedPrompt prompt;
    LoginLogic login(m_shop->db(), session, prompt);
    const auto r = login.submit(name, password);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(int(r.focus), focus);
    QCOMPARE(prompt.last(), message);
    // titles.value(0) gives an empty string when no title was recorded, so a clean login is
    // compared against "".
    QCOMPARE(prompt.titles.value(0), title);
    if (r.outcome == LoginLogic::Outcome::LoggedIn) {
        // currentUser takes the name as typed, not as stored: the "name any case" row expects
        // bOSS.
        QCOMPARE(session.currentUser, name);
        QCOMPARE(login.failedCount(), 0);
    } else {
        QVERIFY(session.currentUser.isEmpty());
    }
    // loginName records any non-empty typed name, whether the login succeeded or not.
    if (!name.isEmpty())
        QCOMPARE(session.loginName, name);
}

// The limit counts per LoginLogic, not per name: two misses as Boss and one as O'Neil make three,
// and a miss as a third user quits.
void TestLogin::fourthFailureEndsEvenForAnotherName()
{
    Session session;
    test::ScriptedPrompt prompt;
    LoginLogic login(m_shop->db(), session, prompt);
    QCOMPARE(login.submit("Boss", "a").outcome, LoginLogic::Outcome::Stay);
    QCOMPARE(login.submit("Boss", "b").outcome, LoginLogic::Outcome::Stay);
    // A success in between keeps the count (the window is only hidden).
    QCOMPARE(login.submit("Boss", "Secret 1").outcome, LoginLogic::Outcome::LoggedIn);
    QCOMPARE(login.submit("O'Neil", "c").outcome, LoginLogic::Outcome::Stay);
    QCOMPARE(login.failedCount(), 3);
    // Unknown names and empty names do not count.
    QCOMPARE(login.submit("nobody", "c").outcome, LoginLogic::Outcome::Stay);
    QCOMPARE(login.failedCount(), 3);
    // The fourth counted miss returns Quit. It shows a final message with no title instead of the
    // retry message, which appeared exactly three times.
    const auto r = login.submit("收银员", "d");
    QCOMPARE(r.outcome, LoginLogic::Outcome::Quit);
    QCOMPARE(prompt.last(), QStringLiteral("密码输入错误,请向系统管理员查询!"));
    QCOMPARE(prompt.titles.last(), QString());
    QCOMPARE(prompt.shown.count("密码错误,请重新输入密码!"), 3);
}

// A plain stored " abc " is compared trimmed and with case, so "ABC" fails. The first success
// replaces it with a hash of abc, and later logins match against that hash.
void TestLogin::legacyPlainPasswordIsHashedOnFirstLogin()
{
    test::TempShop shop;
    addUser(shop.db(), "YH0001", "老王", " abc ");
    Session session;
    test::ScriptedPrompt prompt;
    LoginLogic login(shop.db(), session, prompt);
    QCOMPARE(login.submit("老王", "ABC").outcome, LoginLogic::Outcome::Stay);
    QCOMPARE(login.submit("老王", "abc").outcome, LoginLogic::Outcome::LoggedIn);
    const QString stored = shop.db().scalar("SELECT 密码 FROM 用户").toString();
    QVERIFY(isPasswordHash(stored));
    QVERIFY(passwordMatches(stored, "abc"));
    QCOMPARE(login.submit("老王", "abc").outcome, LoginLogic::Outcome::LoggedIn);
}

void TestLogin::lockAndReloginAsAnotherUser()
{
    Session session;
    test::ScriptedPrompt prompt;
    LoginLogic login(m_shop->db(), session, prompt);
    auto r = login.submit("Boss", "Secret 1");
    QVERIFY(!r.relogin);
    // lock sets lockScreen. The next successful submit reports relogin, clears the flag and
    // switches the session to the new user.
    login.lock();
    QVERIFY(session.lockScreen);
    r = login.submit("店员", "x");
    QCOMPARE(r.outcome, LoginLogic::Outcome::LoggedIn);
    QVERIFY(r.relogin);
    QVERIFY(!session.lockScreen);
    QCOMPARE(session.currentUser, QStringLiteral("店员"));
    // The rights then read are the new user's.
    const auto states = Rights::menuStatesFor(m_shop->db(), session.loginName);
    // That user was added with every right N, so menuStatesFor reads S11 as false.
    QVERIFY(states && !states->value("S11"));
}

void TestLogin::cancel()
{
    Session session;
    test::ScriptedPrompt prompt;
    LoginLogic login(m_shop->db(), session, prompt);
    // Without a lock, cancel quits at once and asks nothing. While locked it asks: the scripted No
    // keeps the window open, Yes exits the main window.
    QCOMPARE(login.cancel(), LoginLogic::CancelOutcome::Quit);
    QVERIFY(prompt.shown.isEmpty());
    login.lock();
    prompt.answers = {Prompt::Answer::No, Prompt::Answer::Yes};
    QCOMPARE(login.cancel(), LoginLogic::CancelOutcome::StayOpen);
    QCOMPARE(login.cancel(), LoginLogic::CancelOutcome::ExitMain);
    QCOMPARE(prompt.last(), QStringLiteral("当前处于锁屏状态，确定退出吗？"));
    QVERIFY(session.lockScreen); // still locked until the exit really happens
}

void TestLogin::firstAdmin()
{
    test::TempShop shop;
    Database& db = shop.db();
    QVERIFY(FirstAdmin::needed(db));
    test::ScriptedPrompt prompt;
    struct Case { const char* name; const char* pw; const char* again; const char* message; };
    // Each case fails a different check in turn: a blank name, a password blank after trimming,
    // then repeats that differ. No user row is written.
    const Case refused[] = {
        {"  ", "a", "a", "请输入用户名。"},
        {"老板", " ", " ", "请输入密码。"},
        {"老板", "abc", "abd", "两次输入的密码不一样，请重新输入。"},
    };
    for (const Case& c : refused) {
        QVERIFY(!FirstAdmin::create(db, prompt, c.name, c.pw, c.again));
        QCOMPARE(prompt.last(), QString::fromUtf8(c.message));
    }
    QCOMPARE(test::count(db, "用户"), 0);

    // The name is trimmed, the first code is YH0001, the password column holds only a hash, and
    // every right column is Y.
    QVERIFY(FirstAdmin::create(db, prompt, " 老板 ", "Pa55", "Pa55"));
    QVERIFY(!FirstAdmin::needed(db));
    const QVariantMap row = db.row("SELECT * FROM 用户");
    QCOMPARE(row.value("编号").toString(), QStringLiteral("YH0001"));
    QCOMPARE(row.value("名称").toString(), QStringLiteral("老板"));
    QVERIFY(isPasswordHash(row.value("密码").toString()));
    QVERIFY(!row.value("密码").toString().contains("Pa55"));
    for (const QString& r : Schema::rightColumns())
        QCOMPARE(row.value(r).toString(), QStringLiteral("Y"));

    // A second call (another window) cannot add a second administrator.
    QVERIFY(!FirstAdmin::create(db, prompt, "别人", "b", "b"));
    QCOMPARE(test::count(db, "用户"), 1);

    Session session;
    LoginLogic login(db, session, prompt);
    // userNames lists just the new administrator, who can then log in.
    QCOMPARE(login.userNames(), QStringList{"老板"});
    QCOMPARE(login.submit("老板", "Pa55").outcome, LoginLogic::Outcome::LoggedIn);
}

QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
