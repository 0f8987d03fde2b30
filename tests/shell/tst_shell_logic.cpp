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
#include <QtTest>

using namespace merxa;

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
    void restoreChecksTheFile();
};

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
    QCOMPARE(t.has_value(), panel != 0);
    if (t) {
        QCOMPARE(t->panel, panel);
        QCOMPARE(t->index, index);
    }
}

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
            const QString keyName = b.key == Qt::Key_Escape ? "ESC" : QKeySequence(b.key).toString();
            QVERIFY2(b.caption.contains(keyName), qPrintable(b.caption));
        }
        QCOMPARE(keys.size(), panel == 5 ? 11 : 12);
    }
}

void TestShellLogic::rightsGateTheirEntries()
{
    const QList<RightGate>& gates = Rights::gates();
    QCOMPARE(gates.size(), 53);
    QStringList hidden;
    for (const RightGate& g : gates) {
        if (g.menu.isEmpty())
            hidden << g.right;
        else
            QVERIFY2(g.menu == "mnuSys" || Navigation::entry(g.menu), qPrintable(g.menu));
    }
    QCOMPARE(hidden, (QStringList{"商品颜色", "商品尺码", "商品季节", "库存断码报警"}));

    QVariantMap row;
    for (const QString& r : Schema::rightColumns())
        row.insert(r, "Y");
    row["前台零售"] = "";     // empty denies
    row["计算器"] = "y";      // only the exact 'Y' grants
    row["零售报表"] = "N";
    row["商品颜色"] = "N";    // hidden: gates nothing
    const auto states = Rights::menuStates(row);
    QCOMPARE(states.size(), 49);
    QCOMPARE(states.value("S11"), false);
    QCOMPARE(states.value("mnuToolCom"), false);
    QCOMPARE(states.value("mnuSaleRep"), false);
    QCOMPARE(states.value("S13"), true);
    QCOMPARE(states.value("mnuSys"), true);
    QVERIFY(!states.contains("mnuToolWeiXin"));
    QVERIFY(!states.contains("mnuHelpAbout"));

    test::TempShop shop;
    QVERIFY(!Rights::menuStatesFor(shop.db(), "nobody"));
    row["编号"] = "YH0001";
    row["名称"] = "Anna";
    shop.db().insert("用户", row);
    QCOMPARE(*Rights::menuStatesFor(shop.db(), "ANNA"), states);
}

void TestShellLogic::mailOncePerMinute_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("sendTime");
    QTest::addColumn<int>("sendings");
    QTest::newRow("on") << "Y" << "20:00" << 1;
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
    MaintenanceActions actions(db, prompt);
    prompt.answers = {Prompt::Answer::No};
    QVERIFY(!actions.initialise());
    QCOMPARE(test::count(db, "商品信息"), 1);
    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(actions.initialise());
    QCOMPARE(test::count(db, "商品信息"), 0);
    QCOMPARE(prompt.shown, QStringList(2, "系统数据将全部清空，确认要初始化系统数据吗？"));
}

void TestShellLogic::backupSaysWhere()
{
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    MaintenanceActions actions(db, prompt);
    const QString folder = shop.dir() + "/备份";
    SettingsStore(db).update({{"数据库备份地址", folder}});
    QVERIFY(actions.backup(QDate(2026, 3, 4)));
    const QString file = folder + "/pos2026-03-04.mdb";
    QCOMPARE(prompt.last(), "数据已备份到" + QDir::toNativeSeparators(file) + "。");
    QVERIFY(QFile::exists(file));
    QVERIFY(actions.backupSilently(QDate(2026, 3, 5)));
    QCOMPARE(prompt.shown.size(), 1);

    SettingsStore(db).update({{"数据库备份地址", ""}});
    QVERIFY(!actions.backup());
    QVERIFY(!actions.backupSilently());
    QCOMPARE(prompt.shown.size(), 3); // each refusal is said
    QVERIFY(!prompt.last().startsWith("数据已备份到"));
}

void TestShellLogic::restoreChecksTheFile()
{
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    MaintenanceActions actions(db, prompt);
    const QString folder = shop.dir() + "/bak";
    SettingsStore(db).update({{"数据库备份地址", folder}});
    QVERIFY(actions.backupSilently(QDate(2026, 1, 2)));
    const QString backup = folder + "/pos2026-01-02.mdb";
    db.insert("商品信息", {{"商品编号", "after"}, {"商品名称", "后加"}});

    // Asked and declined: no file dialog.
    int asked = 0;
    auto choose = [&](const QString& file) {
        return [&asked, file] {
            ++asked;
            return file;
        };
    };
    prompt.answers = {Prompt::Answer::No};
    QVERIFY(!actions.restore(choose(backup)));
    QCOMPARE(asked, 0);
    QCOMPARE(prompt.last(), QStringLiteral("系统数据将全部丢失，确认要恢复系统数据吗？"));

    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(!actions.restore(choose(QString())));
    QCOMPARE(prompt.last(), QStringLiteral("请选择要恢复的数据！"));

    // A file that is no database leaves everything as it was.
    const QString junk = shop.dir() + "/junk.mdb";
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a database");
    f.close();
    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(!actions.restore(choose(junk)));
    QVERIFY(prompt.last().contains("原有数据没有改动"));
    QCOMPARE(test::count(db, "商品信息"), 1);

    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(actions.restore(choose(backup)));
    QCOMPARE(prompt.last(), QStringLiteral("数据已恢复完毕！"));
    QCOMPARE(test::count(db, "商品信息"), 0);
}

QTEST_GUILESS_MAIN(TestShellLogic)
#include "tst_shell_logic.moc"
