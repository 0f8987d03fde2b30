/*
 * Runs the shell rules that need no widgets through Qt Test: which till button a key presses for
 * each document kind, how right gates turn a user row into menu states, when the mail timer sends,
 * and the initialise, backup and restore actions. Each data-driven test has a _data method that
 * adds named rows and a body that fetches the same columns by name. The maintenance tests drive
 * MaintenanceActions with a scripted prompt, a fixed clock and a scripted file chooser, so every
 * question, message and file name can be checked. Database tests each build their own temporary
 * shop, so their rows and settings stay within that test.
 */
#include "shell/MailTimer.h"
#include "shell/MaintenanceActions.h"
#include "shell/Navigation.h"
#include "shell/Rights.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;

// QTest runs each private slot as one test, and runs X_data before X to supply its rows.
class TestShellLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysFollowTheKind_data();
    void keysFollowTheKind();
    void everyTillButtonHasOneKey();
    void rightsGateTheirEntries();
    void mailOncePerMinute_data();
    void mailOncePerMinute();
    void initialiseAsksFirst();
    void backupSaysWhere();
    void backupFolderComesFromTheDataFolder_data();
    void backupFolderComesFromTheDataFolder();
    void restoreChecksTheFile();
};

// A row with panel 0 expects no target at all. 零售 and 配送 swap F4 and F5: for 零售, F4 gives index 5
// and F5 gives index 6, and for 配送 it is the other way round. F10 gives index 13 only under 配送,
// and 批发销售 gets no key.
void TestShellLogic::keysFollowTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("panel"); // 0: the key does nothing
    QTest::addColumn<int>("index");
    QTest::newRow("retail F8") << "零售" << int(Qt::Key_F8) << 5 << 2;
    QTest::newRow("retail F4 price") << "零售" << int(Qt::Key_F4) << 5 << 5;
    QTest::newRow("retail F5 discount") << "零售" << int(Qt::Key_F5) << 5 << 6;
    QTest::newRow("retail return Esc") << "零售退货" << int(Qt::Key_Escape) << 5 << 8;
    QTest::newRow("retail F10 unused") << "零售" << int(Qt::Key_F10) << 0 << 0;
    QTest::newRow("delivery F8") << "配送" << int(Qt::Key_F8) << 34 << 2;
    QTest::newRow("delivery F4 discount") << "配送" << int(Qt::Key_F4) << 34 << 6;
    QTest::newRow("delivery F5 price") << "配送" << int(Qt::Key_F5) << 34 << 5;
    QTest::newRow("delivery F10") << "配送" << int(Qt::Key_F10) << 34 << 13;
    QTest::newRow("wholesale") << "批发销售" << int(Qt::Key_F8) << 0 << 0;
    QTest::newRow("no kind") << "" << int(Qt::Key_F1) << 0 << 0;
    QTest::newRow("letter") << "零售" << int(Qt::Key_A) << 0 << 0;
}

void TestShellLogic::keysFollowTheKind()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(int, panel);
    QFETCH(int, index);
    const auto t = Navigation::keyTarget(kind, key);
    // Presence is compared first, so a missing target fails here and is never dereferenced below.
    QCOMPARE(t.has_value(), panel != 0);
    if (t) {
        QCOMPARE(t->panel, panel);
        QCOMPARE(t->index, index);
    }
}

// Both till panels are walked separately, because keys may repeat across panels but not within
// one.
void TestShellLogic::everyTillButtonHasOneKey()
{
    // Each caption names its key, and no key presses two buttons of a panel.
    for (int panel : {5, 34}) {
        QSet<int> keys, indexes;
        for (const TillButton& b : Navigation::tillButtons()) {
            if (b.panel != panel)
                continue;
            QVERIFY(!keys.contains(b.key));
            QVERIFY(!indexes.contains(b.index));
            keys << b.key;
            indexes << b.index;
            // QKeySequence spells Qt::Key_F8 as "F8", so a caption such as "...F8..." passes.
            // Escape is matched as "ESC" instead of Qt's own spelling.
            const QString keyName = b.key == Qt::Key_Escape ? "ESC" : QKeySequence(b.key).toString();
            QVERIFY2(b.caption.contains(keyName), qPrintable(b.caption));
        }
        // Panel 5 has 11 keyed buttons and panel 34 has 12, which also means every button of the
        // panel was reached.
        QCOMPARE(keys.size(), panel == 5 ? 11 : 12);
    }
}

void TestShellLogic::rightsGateTheirEntries()
{
    const QList<RightGate>& gates = Rights::gates();
    // 54 gates in all. A gate with an empty menu is hidden. Every other gate must name a
    // navigation entry, or the top menu mnuSys, which is not a navigation entry.
    QCOMPARE(gates.size(), 54);
    QStringList hidden;
    for (const RightGate& g : gates) {
        if (g.menu.isEmpty())
            hidden << g.right;
        else
            QVERIFY2(g.menu == "mnuSys" || Navigation::entry(g.menu), qPrintable(g.menu));
    }
    QCOMPARE(hidden, (QStringList{"商品颜色", "商品尺码", "商品季节", "库存断码报警"}));

    // The row grants every right, and then four rights are overridden to cover the ways a value
    // can deny.
    QVariantMap row;
    for (const QString& r : Schema::rightColumns())
        row.insert(r, "Y");
    row["前台零售"] = "";     // empty denies
    row["计算器"] = "y";      // only the exact 'Y' grants
    row["零售报表"] = "N";
    row["商品颜色"] = "N";    // hidden: gates nothing
    const auto states = Rights::menuStates(row);
    // 54 gates minus the 4 hidden ones leave 50 menu states. The hidden 商品颜色 set to "N" changes
    // none of them.
    QCOMPARE(states.size(), 50);
    // The entries gated by the three denied rights read false, and the others stay true.
    QCOMPARE(states.value("S11"), false);
    QCOMPARE(states.value("mnuToolCom"), false);
    QCOMPARE(states.value("mnuSaleRep"), false);
    QCOMPARE(states.value("S13"), true);
    QCOMPARE(states.value("mnuSys"), true);
    // Entries that have no gate are left out of the map entirely, so callers must not treat a
    // missing key as false.
    QVERIFY(!states.contains("mnuToolWeiXin"));
    QVERIFY(!states.contains("mnuHelpAbout"));

    test::TempShop shop;
    // An unknown user gives an empty optional, not an empty map.
    QVERIFY(!Rights::menuStatesFor(shop.db(), "nobody"));
    row["编号"] = "YH0001";
    row["名称"] = "Anna";
    shop.db().insert("用户", row);
    // The stored name is looked up with different letter case and still finds the row, so the
    // lookup ignores case.
    QCOMPARE(*Rights::menuStatesFor(shop.db(), "ANNA"), states);
}

void TestShellLogic::mailOncePerMinute_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("sendTime");
    QTest::addColumn<int>("sendings");
    QTest::newRow("on") << "Y" << "20:00" << 1;
    // Leading and trailing blanks in both settings are trimmed, so this row sends exactly like
    // "on".
    QTest::newRow("on, blanks") << "Y " << " 20:00" << 1;
    QTest::newRow("off") << "N" << "20:00" << 0;
    QTest::newRow("other minute") << "Y" << "21:00" << 0;
}

void TestShellLogic::mailOncePerMinute()
{
    QFETCH(QString, flag);
    QFETCH(QString, sendTime);
    QFETCH(int, sendings);
    MailTimerRule rule;
    rule.setAutoMail(flag, sendTime);
    // A clock that drifts a little on every tick, from 19:59:30 to 20:03.
    QTime now(19, 59, 30, 0);
    int sent = 0;
    QList<QTime> sentAt;
    while (now < QTime(20, 3)) {
        const auto t = rule.tick(now);
        if (t.send) {
            ++sent;
            sentAt << now;
        }
        // After a send the next tick waits 60001 ms. From 20:00:00.210 that reaches 20:01:00.218,
        // past the sending minute, so the same minute is never sent twice.
        QCOMPARE(t.nextInterval, t.send ? 60001 : 1000);
        now = now.addMSecs(t.nextInterval + 7);
    }
    QCOMPARE(sent, sendings);
    if (sent)
        QCOMPARE(sentAt.first(), QTime(20, 0, 0, 210));
}

void TestShellLogic::initialiseAsksFirst()
{
    test::TempShop shop;
    Database& db = shop.db();
    db.insert("商品信息", {{"商品编号", "001"}, {"商品名称", "可乐"}});
    test::ScriptedPrompt prompt;
    test::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    MaintenanceActions actions(db, prompt, clock);
    // The first answer declines, so the goods row must survive. The second answer accepts, and all
    // data is cleared.
    prompt.answers = {Prompt::Answer::No};
    QVERIFY(!actions.initialise());
    QCOMPARE(test::count(db, "商品信息"), 1);
    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(actions.initialise());
    QCOMPARE(test::count(db, "商品信息"), 0);
    // Both attempts show the same warning, which proves the question is asked every time and not
    // just once.
    QCOMPARE(prompt.shown, QStringList(2, "系统数据将全部清空，确认要初始化系统数据吗？"));
    // Enter answers No: the question never destroys data by default.
    QCOMPARE(prompt.defaultAnswers, QList<Prompt::Answer>(2, Prompt::Answer::No));
}

// The backup file is named pos plus the clock's date as yyyy-MM-dd plus .mdb. The message spells
// the path with native separators.
void TestShellLogic::backupSaysWhere()
{
    if (test::onServer())
        QSKIP("a shop file's backup; the server's own is tested with its tools");
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    test::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    MaintenanceActions actions(db, prompt, clock);
    const QString folder = shop.dir() + "/备份";
    SettingsStore(db).update({{"数据库备份地址", folder}});
    QVERIFY(actions.backup());
    const QString file = folder + "/pos2026-03-04.mdb";
    QCOMPARE(prompt.last(), "数据已备份到" + QDir::toNativeSeparators(file) + "。");
    QVERIFY(QFile::exists(file));
    clock.time = clock.time.addDays(1);
    // Moving the clock one day ahead gives the silent backup a new file name. It shows nothing, so
    // the prompt count stays at the single message from the visible backup.
    QVERIFY(actions.backupSilently());
    QVERIFY(QFile::exists(folder + "/pos2026-03-05.mdb"));
    QCOMPARE(prompt.shown.size(), 1);

    SettingsStore(db).update({{"数据库备份地址", ""}});
    QVERIFY(!actions.backup());
    QVERIFY(!actions.backupSilently());
    // With an empty folder setting, each of the two refused backups shows one message, silent or
    // not, so the count goes from 1 to 3.
    QCOMPARE(prompt.shown.size(), 3); // each refusal is said
    QVERIFY(!prompt.last().startsWith("数据已备份到"));
}

// folder is relative to the shop's data folder, and refusal is a fragment the refusal message must
// contain. The two drive paths in the "older default" rows fall back to 备份, whether or not they
// have a trailing backslash and in either letter case. Any other absolute or backslash path, and
// any name ending in .mdb, is refused.
void TestShellLogic::backupFolderComesFromTheDataFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("folder"); // below the data folder; "" when refused
    QTest::addColumn<QString>("refusal");
    QTest::newRow("relative") << "备份/日" << "备份/日" << "";
    QTest::newRow("older default") << "D:\\Merxa\\" << "备份" << "";
    QTest::newRow("older default, no end") << "d:\\Merxa" << "备份" << "";
    QTest::newRow("another drive") << "E:\\店\\备份\\" << "" << "另一台电脑";
    QTest::newRow("backslashes") << "bak\\day" << "" << "另一台电脑";
    QTest::newRow("a file") << "pos.mdb" << "" << "不是文件夹";
}

void TestShellLogic::backupFolderComesFromTheDataFolder()
{
    if (test::onServer())
        QSKIP("a shop file's backup; the server's own is tested with its tools");
    QFETCH(QString, setting);
    QFETCH(QString, folder);
    QFETCH(QString, refusal);
    test::TempShop shop;
    Database& db = shop.db();
    // Started from another folder, which must stay untouched.
    QTemporaryDir started;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(started.path()));
    test::ScriptedPrompt prompt;
    test::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    MaintenanceActions actions(db, prompt, clock);
    SettingsStore(db).update({{"数据库备份地址", setting}});
    const bool done = actions.backup();
    const bool silent = actions.backupSilently();
    const QString exitText = actions.backupFolderText();
    // The working folder is restored before any comparison, because a failed QCOMPARE returns at
    // once.
    QDir::setCurrent(before);
    QCOMPARE(QDir(started.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    if (folder.isEmpty()) {
        QVERIFY(!done && !silent);
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY2(prompt.last().contains(refusal), qPrintable(prompt.last()));
        // When refused, the exit window's text shows the setting exactly as stored.
        QCOMPARE(exitText, setting);
        return;
    }
    QVERIFY2(done && silent, qPrintable(prompt.last()));
    const QString expected = QDir(shop.dir()).filePath(folder);
    QVERIFY(QFile::exists(expected + "/pos2026-03-04.mdb"));
    QCOMPARE(prompt.shown.size(), 1);
    QCOMPARE(prompt.last(), "数据已备份到" + QDir::toNativeSeparators(expected + "/pos2026-03-04.mdb") + "。");
    // The exit window names the folder the backup goes to.
    QCOMPARE(exitText, QDir::toNativeSeparators(expected) + QDir::separator());
}

void TestShellLogic::restoreChecksTheFile()
{
    if (test::onServer())
        QSKIP("a shop file's backup; the server's own is tested with its tools");
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    test::FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    test::ScriptedFileChooser files;
    MaintenanceActions actions(db, prompt, clock);
    // The backup is taken before the extra goods row is inserted, so a successful restore must
    // bring the count back from 1 to 0.
    SettingsStore(db).update({{"数据库备份地址", "bak"}});
    QVERIFY(actions.backupSilently());
    const QString folder = QDir(shop.dir()).filePath("bak");
    const QString backup = folder + "/pos2026-01-02.mdb";
    db.insert("商品信息", {{"商品编号", "after"}, {"商品名称", "后加"}});

    // Asked and declined: no file dialog.
    prompt.answers = {Prompt::Answer::No};
    QVERIFY(!actions.restore(files));
    // files.folders records the folder each file dialog opened in. It stays empty because the
    // dialog must never open after a declined question.
    QVERIFY(files.folders.isEmpty());
    QCOMPARE(prompt.last(), QStringLiteral("系统数据将全部丢失，确认要恢复系统数据吗？"));
    QCOMPARE(prompt.defaultAnswers, QList<Prompt::Answer>{Prompt::Answer::No});

    // The dialog opens in the backup folder.
    prompt.answers = {Prompt::Answer::Yes};
    // The question was accepted, but the chooser has no names scripted, so no file is picked. The
    // restore stops and asks the user to choose.
    QVERIFY(!actions.restore(files));
    QCOMPARE(files.folders, QStringList{folder});
    QCOMPARE(prompt.last(), QStringLiteral("请选择要恢复的数据！"));

    // A file that is no database leaves everything as it was.
    const QString junk = shop.dir() + "/junk.mdb";
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a database");
    f.close();
    prompt.answers = {Prompt::Answer::Yes};
    files.names = {junk};
    QVERIFY(!actions.restore(files));
    // A file that is not a database is rejected before anything is replaced, so the row inserted
    // after the backup is still there.
    QVERIFY(prompt.last().contains("原有数据没有改动"));
    QCOMPARE(test::count(db, "商品信息"), 1);

    // The live database itself: said plainly, nothing changed.
    prompt.answers = {Prompt::Answer::Yes};
    files.names = {db.filePath()};
    QVERIFY(!actions.restore(files));
    // The wording is checked both ways: the plain explanation must appear, and the phrase 使用中 must
    // not.
    QVERIFY2(prompt.last().contains("就是正在使用的数据库"), qPrintable(prompt.last()));
    QVERIFY(!prompt.last().contains("使用中"));
    QCOMPARE(test::count(db, "商品信息"), 1);

    prompt.answers = {Prompt::Answer::Yes};
    files.names = {backup};
    QVERIFY(actions.restore(files));
    QCOMPARE(prompt.last(), QStringLiteral("数据已恢复完毕！"));
    QCOMPARE(test::count(db, "商品信息"), 0);
}

// No widgets are made in this file, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestShellLogic)
#include "tst_shell_logic.moc"
