// The audit panel lists the log by date range, user, action and a searched
// text; the menu's fill shows the last seven days.
#include "core/ListModel.h"
#include "shell/AuditLogPanel.h"
#include "store/AuditLog.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestAuditLogWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsByRangeUserActionAndText();
};

void TestAuditLogWidgets::listsByRangeUserActionAndText()
{
    // FixedClock pins "now", so the panel's default seven-day range counts back from the fixed
    // time and not from the machine's clock.
    TempShop shop;
    Database& db = shop.db();
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0));
    FixedClock clock(now);
    // Entries sit 8, 6, 1 and 0 days back. The 8-day one falls outside the default range and
    // appears only after the start date is moved back.
    AuditLog::add(db, "老板", AuditLog::kLogin, {}, now.addDays(-8));
    AuditLog::add(db, "收银员", AuditLog::kLoginFailed, "密码错误（第1次）", now.addDays(-6));
    AuditLog::add(db, "收银员", AuditLog::kTillLineDeleted, "零售 LSD1：A 可乐", now.addDays(-1));
    AuditLog::add(db, "老板", AuditLog::kDocumentDeleted, "采购入库 CGD1", now);
    QStringList exported;
    ListOutputs outputs;
    // The export hook only records that it ran, so the export button can be checked without
    // writing a file.
    outputs.exportList = [&exported](QWidget*, ListView*) { exported << "xlsx"; };
    AuditLogPanel panel(db, clock, outputs);
    panel.load();
    ListModel* m = panel.model();
    // fetchAll runs first so that rowCount covers every matching row. Each row is read as column 2
    // (user) and column 3 (action), joined by a space.
    auto details = [m] {
        m->fetchAll();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->cell(r, 2) + u' ' + m->cell(r, 3);
        return out;
    };
    QCOMPARE(details(), (QStringList{"收银员 登录失败", "收银员 删除商品行", "老板 删除单据"}));
    // Rows come oldest first: row 0, column 0 holds the date of the entry six days back.
    QCOMPARE(m->cell(0, 0), QStringLiteral("2026-12-08"));

    // A start date earlier than eight days back brings in the oldest login. With the user filter
    // also set, only that user's two rows remain.
    panel.findChild<QDateEdit*>("dtpLogFrom")->setDate(QDate(2026, 12, 1));
    auto* user = panel.findChild<QComboBox*>("cboLogUser");
    user->setCurrentIndex(user->findText("老板"));
    panel.findChild<QPushButton*>("cmdLogQuery")->click();
    QCOMPARE(details(), (QStringList{"老板 登录", "老板 删除单据"}));

    // Index 0 of the user and action combos acts as "no filter": the queries after the reset
    // return rows of any user or action.
    user->setCurrentIndex(0);
    auto* action = panel.findChild<QComboBox*>("cboLogAction");
    action->setCurrentIndex(action->findText(AuditLog::kTillLineDeleted));
    panel.runQuery();
    QCOMPARE(details(), QStringList{"收银员 删除商品行"});

    action->setCurrentIndex(0);
    // The search matches detail text regardless of case, so the lower-case "cgd" finds the entry
    // containing CGD1.
    panel.findChild<QLineEdit*>("txtLogSearch")->setText("cgd");
    panel.runQuery();
    QCOMPARE(details(), QStringList{"老板 删除单据"});

    panel.findChild<QPushButton*>("cmdLogExport")->click();
    QCOMPARE(exported, QStringList{"xlsx"});
}

QTEST_MAIN(TestAuditLogWidgets)
#include "tst_auditlog_widgets.moc"
