/*
 * Drives the wage screens the way a user would. WagePanel holds the list view, the query chooser
 * and the command buttons; RecordForm opens in Add or Modify mode on the panel's kind and screen.
 * Every widget is found by objectName, so these names are what the test holds the screens to. A
 * saved line goes from the form into the view through putSavedRow, while queries and deletes run
 * through the panel's buttons. ScriptedPrompt records each message and answers the delete
 * question.
 */
#include "core/ListModel.h"
#include "core/Session.h"
#include "finance/WagePanel.h"
#include "finance/Wages.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"
#include "ui/RecordForm.h"
#include "ui/RecordPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

class TestFinanceWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wagePanelAndFormAreWired();
};

void TestFinanceWidgets::wagePanelAndFormAreWired()
{
    TempShop shop;
    Database& db = shop.db();
    // Two rows in 业务员 become the choices in the form's employee combo box, which then holds
    // exactly 2 and starts on the first, 张三.
    for (const char* who : {"张三", "李四"})
        db.insert(QStringLiteral("业务员"), {{QStringLiteral("编号"), QStringLiteral("YWY")},
                                            {QStringLiteral("名称"), QString::fromUtf8(who)}});
    ScriptedPrompt prompt;
    Session session;
    session.currentUser = QStringLiteral("管理员");
    WagePanel panel(db, prompt, session, {});
    // Buttons 1 to 4, 6 and 7 must exist; the failure message names the missing index.
    for (int i : {1, 2, 3, 4, 6, 7})
        QVERIFY2(panel.findChild<QPushButton*>(QStringLiteral("Command44_%1").arg(i)), qPrintable(QString::number(i)));
    auto* chooser = panel.findChild<QComboBox*>(QStringLiteral("Combo1_36"));
    QVERIFY(chooser);
    QCOMPARE(chooser->count(), 3);
    auto* view = panel.findChild<ListView*>(QStringLiteral("ListView1_57"));
    QVERIFY(view);

    // The form opened to add: its code, the employees, today, the user,
    // money boxes at 0.00; a 5,000-character remark is refused.
    RecordForm form(panel.kind(), panel.screen(), db, prompt, RecordForm::Mode::Add);
    QCOMPARE(form.objectName(), QStringLiteral("frmGongZi"));
    QCOMPARE(form.windowTitle(), QStringLiteral("员工工资信息"));
    // No wage is stored yet, so the new form proposes YGGZ0001.
    QCOMPARE(form.text(0), QStringLiteral("YGGZ0001"));
    auto* employee = qobject_cast<QComboBox*>(form.field(1));
    QVERIFY(employee);
    QCOMPARE(employee->count(), 2);
    QCOMPARE(form.text(1), QStringLiteral("张三"));
    QVERIFY(form.findChild<QPushButton*>(QStringLiteral("Command1")));
    QVERIFY(qobject_cast<QDateEdit*>(form.field(2)));
    // The date field is a QDateEdit set from the real clock, so the expected value is computed the
    // same way.
    QCOMPARE(form.text(2), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(form.text(3), QStringLiteral("管理员"));
    // Every amount field from 4 to 11 is a MoneyBox starting at 0.00.
    for (int i = 4; i <= 11; ++i) {
        QVERIFY(qobject_cast<MoneyBox*>(form.field(i)));
        QCOMPARE(form.text(i), QStringLiteral("0.00"));
    }
    auto* save = form.findChild<QPushButton*>(QStringLiteral("cmdSave"));
    // A save with a 5,000-character remark shows the limit message, leaves the dialog not accepted
    // and stores nothing.
    form.setText(12, QString(5000, u'x'));
    save->click();
    QCOMPARE(prompt.last(), QStringLiteral("备注不能超过255个字。"));
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(test::count(db, QStringLiteral("员工工资")), 0);
    // With the remark cleared the save goes through, and the stored remark shows as 无.
    form.setText(12, QString());
    form.setText(4, QStringLiteral("3000"));
    save->click();
    QCOMPARE(prompt.last(), QStringLiteral("新增成功。"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The view held no wage rows, and after putSavedRow with -1 the saved line is its row 0.
    view->putSavedRow(-1, form.savedLine());
    QCOMPARE(view->listModel()->cell(0, wages::ColBase), QStringLiteral("3000.00"));
    QCOMPARE(view->listModel()->cell(0, wages::ColRemark), QStringLiteral("无"));

    // Opened to modify, the form shows the row, the date read as a date.
    RecordForm change(panel.kind(), panel.screen(), db, prompt, RecordForm::Mode::Modify,
                      view->listModel()->rowAt(0));
    // In Modify mode the form shows the stored values, with the amounts in their two-decimal text.
    QCOMPARE(change.text(0), QStringLiteral("YGGZ0001"));
    QCOMPARE(change.text(4), QStringLiteral("3000.00"));

    // 查询 on 名称, then 删除 of the selected row after Yes.
    panel.LoadGongZi();
    chooser->setCurrentText(QStringLiteral("名称"));
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_58"))->setText(QStringLiteral("李"));
    // Command44_7 runs the query: 李 matches no stored name, then 张 matches the one 张三 row.
    panel.findChild<QPushButton*>(QStringLiteral("Command44_7"))->click();
    QCOMPARE(view->listModel()->rowCount(), 0);
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_58"))->setText(QStringLiteral("张"));
    panel.findChild<QPushButton*>(QStringLiteral("Command44_7"))->click();
    QCOMPARE(view->listModel()->rowCount(), 1);
    prompt.answers = {Prompt::Answer::Yes};
    // Command44_3 asks to delete the selected row by code; after the scripted Yes, both the view
    // and the table are empty.
    panel.findChild<QPushButton*>(QStringLiteral("Command44_3"))->click();
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[YGGZ0001]吗?"));
    QCOMPARE(view->listModel()->rowCount(), 0);
    QCOMPARE(test::count(db, QStringLiteral("员工工资")), 0);
}

QTEST_MAIN(TestFinanceWidgets)
#include "tst_finance_widgets.moc"
