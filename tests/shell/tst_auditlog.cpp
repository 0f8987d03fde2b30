// Every audited action leaves its row in 操作日志 with who, what and when;
// the rows can only be added: the database refuses to change or delete
// one, initialising keeps them, and no statement of the program changes
// or deletes them.
#include "core/Session.h"
#include "finance/Settlements.h"
#include "shell/Login.h"
#include "shell/MaintenanceActions.h"
#include "shell/Passwords.h"
#include "shell/Users.h"
#include "stockdocs/Document.h"
#include "stockdocs/DocumentStore.h"
#include "store/AuditLog.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "support/PostedDocument.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

namespace {

// One log row as added() returns it: the 用户, 操作 and 内容 columns. Date and time are checked inside
// added() and are not kept.
struct Row {
    QString user, action, detail;
};

// init gives each slot a fresh shop with goods A and B in stock and a 供应商 and a 客户 both coded
// X0001 and named 甲方; added() returns only the rows logged since its last call, so each step
// checks exactly the rows it caused.
class TestAuditLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tillEditsAreLogged();
    void storedDocumentsChangedOrDeletedAreLogged();
    void rightsAreLogged();
    void loginsAreLogged();
    void maintenanceIsLoggedAndKeepsTheLog();
    void rowsCannotBeChangedOrDeleted();
    void noStatementChangesTheLog();

private:
    // The rows added since the last call, oldest first.
    QList<Row> added();
    // Valid only between init and cleanup, while m_shop holds a shop.
    Database& db() { return m_shop->db(); }

    std::unique_ptr<TempShop> m_shop;
    // currentUser 店长 is the user that till and document edits are logged under.
    Session m_session;
    // fallback Yes answers every question unless answers lists others first.
    ScriptedPrompt m_prompt;
    // How many log rows, counted in rowid order, added() has already handed out.
    int m_seen = 0;
};

// The test object lives across all slots, so session, prompt and the seen mark are reset here as
// well as the shop.
void TestAuditLog::init()
{
    m_shop = std::make_unique<TempShop>();
    m_session = Session();
    m_session.currentUser = QStringLiteral("店长");
    m_prompt = ScriptedPrompt();
    m_prompt.fallback = Prompt::Answer::Yes;
    m_seen = 0;
    addGoods(db(), QStringLiteral("A"), 10.0, QStringLiteral("矿泉水"));
    addGoods(db(), QStringLiteral("B"), 25.0, QStringLiteral("茶叶"));
    setStock(db(), QStringLiteral("A"), 50, 200, 4);
    setStock(db(), QStringLiteral("B"), 50, 750, 15);
    for (const char* table : {"供应商", "客户"})
        db().insert(QString::fromUtf8(table), {{"编号", "X0001"}, {"名称", "甲方"}});
}

// Drops the shop after each slot so the next init starts from a new one.
void TestAuditLog::cleanup()
{
    m_shop.reset();
}

// Reads the whole log in rowid order on every call and skips the first m_seen rows; this depends
// on rows never being deleted or reordered, which rowsCannotBeChangedOrDeleted asserts.
QList<Row> TestAuditLog::added()
{
    QList<Row> out;
    const QList<QVariantMap> rows = db().rows(QStringLiteral("SELECT * FROM 操作日志 ORDER BY rowid"));
    for (qsizetype i = m_seen; i < rows.size(); ++i) {
        const QVariantMap& r = rows.at(i);
        // Each row says when: today's date and a time.
        [&] {
            QCOMPARE(r.value("日期").toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
            QVERIFY(QTime::fromString(r.value("时间").toString(), QStringLiteral("HH:mm:ss")).isValid());
        }();
        out << Row{r.value("用户").toString(), r.value("操作").toString(), r.value("内容").toString()};
    }
    m_seen = int(rows.size());
    return out;
}

// Only the 操作 column, so a whole sequence of actions compares in one QCOMPARE.
QStringList actionsOf(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.action;
    return out;
}

// Each audited till edit adds one row, and an edit that changes nothing adds none: the repeated
// 0.8 discount and the second clearLines are those cases.
void TestAuditLog::tillEditsAreLogged()
{
    Document till(db(), m_session, QStringLiteral("零售"));
    QVERIFY(till.parts().till);
    till.enterGoods(m_prompt, QStringLiteral("A"));
    till.enterGoods(m_prompt, QStringLiteral("B"));
    QVERIFY(added().isEmpty()); // entering goods is no audited action
    till.changeListPrice(0, 12);
    till.changeUnitPrice(0, 9);
    till.changeDiscount(1, 0.8);
    till.changeDiscount(1, 0.8); // no change: no row
    // The whole-sale discount logs as a discount change, row 3, after B's line discount in row 2.
    QVERIFY(till.wholeDiscount(m_prompt, WholeDiscountType::Ratio, 0.5));
    QVERIFY(till.deleteLine(m_prompt, 1));
    till.clearLines();
    till.clearLines(); // nothing left to clear
    QList<Row> rows = added();
    QCOMPARE(actionsOf(rows), (QStringList{AuditLog::kTillPriceChanged, AuditLog::kTillPriceChanged,
                                           AuditLog::kTillDiscountChanged, AuditLog::kTillDiscountChanged,
                                           AuditLog::kTillLineDeleted, AuditLog::kTillCleared}));
    for (const Row& r : rows) {
        QCOMPARE(r.user, QStringLiteral("店长"));
        QVERIFY2(r.detail.startsWith(QStringLiteral("零售 ") + till.number()), qPrintable(r.detail));
    }
    // A was added at 10.00 in init, so its list price moves 10.00 → 12.00.
    QVERIFY(rows.at(0).detail.endsWith(QStringLiteral("A 矿泉水 吊牌价 10.00 → 12.00")));
    QVERIFY(rows.at(2).detail.endsWith(QStringLiteral("B 茶叶 折扣 1.00 → 0.80")));
    QVERIFY(rows.at(3).detail.contains(QStringLiteral("整单打折")));
    QVERIFY(rows.at(4).detail.contains(QStringLiteral("B 茶叶 数量 1.00")));
    QVERIFY(rows.at(5).detail.contains(QStringLiteral("1 行")));

    // A held sale deleted from the held list.
    till.enterGoods(m_prompt, QStringLiteral("A"));
    // The number is read before hold so the held sale can be named to deleteHeld and matched in
    // the detail.
    const QString held = till.number();
    QVERIFY(till.hold(m_prompt));
    QVERIFY(till.deleteHeld(m_prompt, held));
    rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kHeldDeleted});
    QCOMPARE(rows.at(0).detail, QStringLiteral("零售 ") + held);

    // Edits off the till are not the till's: a purchase's price is no audited change.
    Document purchase(db(), m_session, QStringLiteral("采购入库"));
    purchase.enterGoods(m_prompt, QStringLiteral("A"));
    purchase.changeUnitPrice(0, 3);
    purchase.clearLines();
    QVERIFY(added().isEmpty());
}

void TestAuditLog::storedDocumentsChangedOrDeletedAreLogged()
{
    // A posted purchase loaded and saved again, then deleted.
    const QString number = postDocument(db(), QStringLiteral("采购入库"), 2);
    QVERIFY(added().isEmpty()); // a new document is no change
    Document doc(db(), m_session, QStringLiteral("采购入库"));
    QVERIFY(doc.load(number));
    // A new party and a new quantity before one save give a single kDocumentChanged row.
    doc.setParty(QStringLiteral("甲方"));
    QVERIFY(doc.changeQuantity(m_prompt, 0, 5));
    QVERIFY(doc.save(m_prompt));
    QList<Row> rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kDocumentChanged});
    QCOMPARE(rows.at(0).user, QStringLiteral("店长"));
    QVERIFY2(rows.at(0).detail.startsWith(QStringLiteral("采购入库 ") + number), qPrintable(rows.at(0).detail));

    // Deleting through DocumentStore logs under the name passed to remove, 老板, not the session's
    // 店长.
    DocumentStore store(db(), *DocumentKinds::byName(QStringLiteral("采购入库")));
    QCOMPARE(store.remove(number, QStringLiteral("老板")), DocumentStore::RemoveResult::Removed);
    rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kDocumentDeleted});
    QCOMPARE(rows.at(0).user, QStringLiteral("老板"));
    QCOMPARE(rows.at(0).detail, QStringLiteral("采购入库 ") + number);

    // A stocktake names the goods whose count differs from the books.
    setStock(db(), QStringLiteral("A"), 12, 48, 4);
    Document count(db(), m_session, QStringLiteral("盘点"));
    count.enterGoods(m_prompt, QStringLiteral("A"));
    count.enterGoods(m_prompt, QStringLiteral("B"));
    QVERIFY(count.changeQuantity(m_prompt, 1, 50)); // as the books say
    const QString counted = count.number();
    QVERIFY(count.save(m_prompt));
    rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kStocktake});
    // setStock gives A 12 on the books; entering A once counts 1, so its difference is 1 − 12 =
    // −11.00. B is counted at its 50 and shows no difference, though it is one of the 2 goods.
    QCOMPARE(rows.at(0).detail, counted + QStringLiteral("：2 种商品，盈亏 A 矿泉水 -11.00"));

    // A debt settlement deleted.
    const QString owed = postDocument(db(), QStringLiteral("采购入库"), 2);
    // The purchase is made to owe 30 so a supplier settlement has a debt to pay; saving a payment
    // of 10 adds no row, and only removing it is logged.
    db().exec(QStringLiteral("UPDATE 采购单 SET 应付金额=30, 实付金额=0, 欠款金额=30 WHERE 单号=?"), {owed});
    DebtSettlement pay(db(), SettlementSides::supplier(), QStringLiteral("老板"));
    pay.startNew();
    QVERIFY(pay.setAmount(0, Decimal(10), m_prompt));
    QCOMPARE(pay.saveNow(m_prompt), DebtSettlement::SaveResult::Saved);
    QVERIFY(added().isEmpty());
    QCOMPARE(DebtSettlement::remove(db(), SettlementSides::supplier(), pay.lastSaved(), QStringLiteral("店长")),
             DebtSettlement::RemoveResult::Removed);
    rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kSettlementDeleted});
    QCOMPARE(rows.at(0).detail, QStringLiteral("付款单 ") + pay.lastSaved());
}

void TestAuditLog::rightsAreLogged()
{
    // rights follows Schema::rightColumns() position by position, so each right is set by looking
    // up its column name.
    const QStringList& columns = Schema::rightColumns();
    QList<bool> rights(columns.size(), false);
    rights[columns.indexOf(QStringLiteral("前台零售"))] = true;
    users::UserEdit edit{0, QStringLiteral("YH0001"), QStringLiteral("小王"), QStringLiteral("1234"), rights,
                         QStringLiteral("老板")};
    // A new user logs under the name in UserEdit's last field, 老板, and lists the rights granted.
    const users::SaveResult saved = users::save(db(), m_prompt, edit);
    QVERIFY(saved.saved());
    QList<Row> rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kRightsChanged});
    QCOMPARE(rows.at(0).user, QStringLiteral("老板"));
    QCOMPARE(rows.at(0).detail, QStringLiteral("新增用户 小王；授予：前台零售"));

    edit.rowId = saved.rowId;
    edit.password.clear();
    QVERIFY(users::save(db(), m_prompt, edit).saved()); // the same rights: nothing to log
    QVERIFY(added().isEmpty());
    edit.rights[columns.indexOf(QStringLiteral("前台零售"))] = false;
    edit.rights[columns.indexOf(QStringLiteral("零售退货"))] = true;
    edit.rights[columns.indexOf(QStringLiteral("操作日志"))] = true;
    QVERIFY(users::save(db(), m_prompt, edit).saved());
    rows = added();
    QCOMPARE(actionsOf(rows), QStringList{AuditLog::kRightsChanged});
    // Two grants and one removal in one save make one row naming both lists.
    QCOMPARE(rows.at(0).detail, QStringLiteral("用户 小王；授予：零售退货、操作日志；取消：前台零售"));
}

// A missing user, a wrong password, a good login, then unlocking after lock(): the two failures
// and the two successes give one row each, and unlocking logs as kLogin with 解除锁屏.
void TestAuditLog::loginsAreLogged()
{
    db().insert(QStringLiteral("用户"), {{"编号", "YH0001"}, {"名称", "收银员"}, {"密码", hashPassword("1234")}});
    Session session;
    LoginLogic login(db(), session, m_prompt);
    login.submit(QStringLiteral("路人"), QStringLiteral("x"));
    login.submit(QStringLiteral("收银员"), QStringLiteral("0000"));
    login.submit(QStringLiteral("收银员"), QStringLiteral("1234"));
    login.lock();
    login.submit(QStringLiteral("收银员"), QStringLiteral("1234"));
    const QList<Row> rows = added();
    QCOMPARE(actionsOf(rows), (QStringList{AuditLog::kLoginFailed, AuditLog::kLoginFailed, AuditLog::kLogin,
                                           AuditLog::kLogin}));
    QCOMPARE(rows.at(0).user, QStringLiteral("路人"));
    QCOMPARE(rows.at(0).detail, QStringLiteral("用户名不存在"));
    // The wrong-password detail counts the attempt; this is the first.
    QCOMPARE(rows.at(1).detail, QStringLiteral("密码错误（第1次）"));
    QCOMPARE(rows.at(2).user, QStringLiteral("收银员"));
    QCOMPARE(rows.at(3).detail, QStringLiteral("解除锁屏"));
}

void TestAuditLog::maintenanceIsLoggedAndKeepsTheLog()
{
    // The log is not among the tables initialise empties, so the login row added before it
    // survives and the initialise row follows it.
    QVERIFY(!Maintenance::initialisedTables().contains(AuditLog::kTable));
    AuditLog::add(db(), QStringLiteral("收银员"), AuditLog::kLogin, {});
    FixedClock clock(QDateTime::currentDateTime());
    m_prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(MaintenanceActions(db(), m_prompt, clock, QStringLiteral("老板")).initialise());
    QList<Row> rows = added();
    QCOMPARE(actionsOf(rows), (QStringList{AuditLog::kLogin, AuditLog::kInitialised}));
    QCOMPARE(rows.at(1).user, QStringLiteral("老板"));
    QCOMPARE(count(db(), QStringLiteral("商品信息")), 0);

    if (onServer())
        return; // restoring a server copy needs its dump tools: the file shows the rule
    QString backup, error;
    db().exec(QStringLiteral("UPDATE 系统设置 SET 数据库备份地址=?"), {m_shop->dir() + QStringLiteral("/备份")});
    QVERIFY2(Maintenance(db()).backup(m_shop->dir() + QStringLiteral("/备份"), QDate::currentDate(), &backup, &error),
             qPrintable(error));
    // A row added after the backup, which the restore must drop: the restored log holds the
    // backup's two rows, login and initialise, and then the restore row, three in all.
    AuditLog::add(db(), QStringLiteral("收银员"), AuditLog::kLoginFailed, QStringLiteral("after the backup"));
    ScriptedFileChooser files;
    files.names = {backup};
    m_prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(MaintenanceActions(db(), m_prompt, clock, QStringLiteral("老板")).restore(files));
    // The restored data holds the log of the backup, and then the restore.
    const QList<QVariantMap> all = db().rows(QStringLiteral("SELECT 操作, 用户, 内容 FROM 操作日志 ORDER BY rowid"));
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(1).value("操作").toString(), AuditLog::kInitialised);
    QCOMPARE(all.at(2).value("操作").toString(), AuditLog::kRestored);
    QCOMPARE(all.at(2).value("用户").toString(), QStringLiteral("老板"));
    // The restore row names the backup file with native separators.
    QVERIFY(all.at(2).value("内容").toString().contains(QDir::toNativeSeparators(backup)));
}

// The database itself refuses to change or delete a log row, and its error detail says 操作日志只能添加.
void TestAuditLog::rowsCannotBeChangedOrDeleted()
{
    AuditLog::add(db(), QStringLiteral("收银员"), AuditLog::kLogin, {});
    for (const char* sql : {"UPDATE 操作日志 SET 用户='别人'", "DELETE FROM 操作日志"}) {
        try {
            db().exec(QString::fromUtf8(sql));
            QFAIL(sql);
        } catch (const DbError& e) {
            QVERIFY2(e.detail().contains(QStringLiteral("操作日志只能添加")), qPrintable(e.detail()));
        }
    }
    if (onServer()) {
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(QStringLiteral("TRUNCATE 操作日志")));
        QCOMPARE(db().scalar(QStringLiteral("SELECT 用户 FROM 操作日志")).toString(), QStringLiteral("收银员"));
        // Only a copy of a file shop into the server empties the server's
        // log, inside its own transaction, and deletes nothing after it.
        {
            Transaction tx(db());
            AuditLog::allowCopyToServer(db());
            // Even under allowCopyToServer, an UPDATE is still refused.
            QVERIFY_THROWS_EXCEPTION(DbError, db().exec(QStringLiteral("UPDATE 操作日志 SET 用户='别人'")));
        }
        {
            Transaction tx(db());
            AuditLog::allowCopyToServer(db());
            db().exec(QStringLiteral("DELETE FROM 操作日志"));
            tx.commit();
        }
        AuditLog::add(db(), QStringLiteral("收银员"), AuditLog::kLogin, {});
        // The allowance ends with its committed transaction: a later DELETE is refused again.
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(QStringLiteral("DELETE FROM 操作日志")));
    }
    // Both engines end with a 收银员 row: the file keeps the first one, the server the one added
    // after its allowed delete.
    QCOMPARE(db().scalar(QStringLiteral("SELECT 用户 FROM 操作日志")).toString(), QStringLiteral("收银员"));

    // A file from before the log gains the table with its guard.
    if (onServer())
        return;
    // A shop one version older has no log table; reopening it adds the table with its guard, and
    // exactly one of its two users ends up with the 操作日志 right.
    TempShop old(Schema::CurrentVersion - 1);
    QVERIFY(!old.db().hasTable(AuditLog::kTable));
    old.db().insert(QStringLiteral("用户"), {{"编号", "YH0001"}, {"名称", "老板"}, {"用户管理", "Y"}});
    old.db().insert(QStringLiteral("用户"), {{"编号", "YH0002"}, {"名称", "收银员"}, {"用户管理", "N"}});
    old.reopen();
    AuditLog::add(old.db(), QStringLiteral("收银员"), AuditLog::kLogin, {});
    QVERIFY_THROWS_EXCEPTION(DbError, old.db().exec(QStringLiteral("DELETE FROM 操作日志")));
    QCOMPARE(old.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 用户 WHERE 操作日志='Y'")).toInt(), 1);
}

void TestAuditLog::noStatementChangesTheLog()
{
    // Whatever a statement names the table by, its name or AuditLog::kTable
    // bound in for %1, none changes or deletes its rows: only AuditLog.cpp's
    // guard names both. (Initialise empties a list of tables without it;
    // the copy of a file shop into the server empties every table of the
    // server, the log under allowCopyToServer(), tested above.)
    const QRegularExpression changing(
        QStringLiteral("(UPDATE|DELETE\\s+FROM|TRUNCATE|DROP\\s+TABLE|ALTER\\s+TABLE|REPLACE\\s+INTO)\\s+\\\\?\"?(操作日志|%\\d)"));
    // A line is flagged when it, together with the next two, mentions the table or kTable and the
    // line itself starts a changing statement aimed at the table name or a %n placeholder; lines
    // of AuditLog.cpp near TRIGGER are the guard's own and are let through.
    const QRegularExpression log(QStringLiteral("操作日志|kTable"));
    QStringList offending;
    // MERXA_SOURCE_DIR must point at the source tree; the files > 100 check below catches a wrong
    // or empty path, which would otherwise pass with nothing flagged.
    QDirIterator it(qEnvironmentVariable("MERXA_SOURCE_DIR") + QStringLiteral("/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        const bool guard = path.endsWith(QStringLiteral("store/AuditLog.cpp"));
        for (int i = 0; i < lines.size(); ++i) {
            // A statement may run over a few lines: look at each with the next two.
            const QString around = lines.mid(i, 3).join(u' ');
            if (around.contains(log) && lines.at(i).contains(changing) && !(guard && around.contains(QStringLiteral("TRIGGER"))))
                offending << QStringLiteral("%1:%2").arg(path).arg(i + 1);
        }
    }
    QVERIFY(files > 100);
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(u'\n')));
}

} // namespace

QTEST_GUILESS_MAIN(TestAuditLog)
#include "tst_auditlog.moc"
