// The member screens offscreen: captions, Enter order, focus on a refused
// field, the panel's buttons, the picker's hand-over, the type window.
#include "app/Subsystems.h"
#include "members/MemberForm.h"
#include "members/MemberPicker.h"
#include "members/MemberTypeForm.h"
#include "shell/Login.h"
#include "core/Clock.h"
#include "shell/MainWindow.h"
#include "ui/Panel.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "store/Database.h"
#include "support/FindChild.h"
#include "support/ScriptedPrompt.h"
#include "support/WiredMainWindow.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"
#include "ui/RecordPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace merxa;
using merxa::test::child;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

// Inserts one row into the member-type table with the given code, name and discount and a fixed
// upgrade-points value of 100. The order of calls matters, because the form tests check which of
// the inserted types the type box preselects.
void addType(Database& db, const QString& code, const QString& name, double discount)
{
    db.insert(QStringLiteral("会员类别"), {{QStringLiteral("编号"), code},
                                           {QStringLiteral("名称"), name},
                                           {QStringLiteral("折扣"), discount},
                                           {QStringLiteral("升级积分"), 100}});
}

// Fills the boxes Text1 to Text5 with a card number and fixed values. formSavesAndNamesTheNewType
// shows that these values, together with a chosen type, are enough for the OK button to accept the
// form.
void fillMember(QDialog* d, const QString& card)
{
    child<QLineEdit>(d, "Text1")->setText(card);
    child<QLineEdit>(d, "Text2")->setText(QStringLiteral("张三"));
    child<QLineEdit>(d, "Text3")->setText(QStringLiteral("10"));
    child<QLineEdit>(d, "Text4")->setText(QStringLiteral("1990-03-15"));
    child<QLineEdit>(d, "Text5")->setText(QStringLiteral("138"));
}

} // namespace

// QtTest runs each private slot as one test. Every slot makes its own TempShop and ScriptedPrompt,
// so no database state or prompt history carries over from one test to the next.
class TestMembersWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formPreselectsAndMovesOnEnter();
    void formRefusalTakesFocus();
    void formSavesAndNamesTheNewType();
    void panelAddsModifiesDeletesAndQueries();
    void pickerHandsBackTheCard();
    void typeWindowButtons();
    void mainWindowReachesTheMemberScreens();
};

// Checks the form's title and its type box as types are added, that the issue date starts at
// today, and that Enter moves the focus through the eight boxes to the OK button.
void TestMembersWidgets::formPreselectsAndMovesOnEnter()
{
    TempShop shop;
    ScriptedPrompt prompt;
    {
        MemberForm form(shop.db(), prompt, nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("会员信息"));
        // An index of -1 means the combo box has no current item, which is what an empty type
        // table gives.
        QCOMPARE(form.typeBox()->currentIndex(), -1); // no type yet
    }
    addType(shop.db(), "HYLB0001", "普通卡", 1);
    addType(shop.db(), "HYLB0002", "银卡", 0.95);
    {
        MemberForm form(shop.db(), prompt, nullptr);
        // With two types the first one inserted is current; the next form, with three types, shows
        // the third.
        QCOMPARE(form.typeBox()->currentText(), QStringLiteral("普通卡"));
    }
    addType(shop.db(), "HYLB0003", "金卡", 0.9);
    MemberForm form(shop.db(), prompt, nullptr);
    QCOMPARE(form.typeBox()->currentText(), QStringLiteral("金卡"));
    QCOMPARE(form.issuedBox()->date(), QDate::currentDate());
    form.show();
    // Focus is only tracked for a window that is shown, so the Enter checks below wait until the
    // form is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The loop visits every entry except the last; the final check confirms that focus ends on
    // cmdOK.
    const char* order[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "cmdOK"};
    form.cardBox()->setFocus();
    // Enter on an empty card box does not move the focus. This is why the loop fills each box
    // before it presses Enter.
    QTest::keyClick(form.cardBox(), Qt::Key_Return); // empty: stays
    QCOMPARE(QApplication::focusWidget(), form.cardBox());
    // Each pass checks that the expected widget has focus, gives it non-empty text (plain text for
    // a QPlainTextEdit), and presses Enter, which must move the focus to the next name. The
    // QVERIFY2 message names the widget that lacked focus.
    for (int i = 0; i + 1 < int(std::size(order)); ++i) {
        QWidget* w = child<QWidget>(&form, order[i]);
        QVERIFY2(w->hasFocus(), order[i]);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QStringLiteral("1"));
        if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            t->setPlainText(QStringLiteral("备注"));
        QTest::keyClick(w, Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdOK"));
    // Moving through the boxes with Enter must never have triggered a save or a warning.
    QVERIFY(prompt.shown.isEmpty());
}

// Refusals are checked in this order: non-numeric points, an unreadable birthday, then a card that
// already exists. Each one shows its message, puts the focus back on the refused box, and leaves
// the form open.
void TestMembersWidgets::formRefusalTakesFocus()
{
    TempShop shop;
    ScriptedPrompt prompt;
    addType(shop.db(), "HYLB0001", "普通卡", 1);
    MemberForm form(shop.db(), prompt, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fillMember(&form, "1001");
    form.pointsBox()->setText(QStringLiteral("abc"));
    form.save();
    QCOMPARE(prompt.last(), QStringLiteral("请输入积分。"));
    QVERIFY(form.pointsBox()->hasFocus());
    // bCancel stays -1 after a refused save; after an accepted save it is 0, as
    // formSavesAndNamesTheNewType checks.
    QCOMPARE(form.bCancel, -1);
    QVERIFY(form.isVisible());

    // The points are corrected first, so that the next save is refused on the birthday alone.
    form.pointsBox()->setText(QStringLiteral("5"));
    form.birthdayBox()->setText(QStringLiteral("明天"));
    form.save();
    QVERIFY(prompt.last().startsWith(QStringLiteral("请输入正确的会员生日")));
    QVERIFY(form.birthdayBox()->hasFocus());

    // Card 1001 now exists. The month-day birthday "03-15" gets past the birthday check, because
    // the message that follows is about the card, not the birthday.
    shop.db().insert("会员", {{"会员卡号", "1001"}, {"会员名称", "已有"}});
    form.birthdayBox()->setText(QStringLiteral("03-15"));
    form.save();
    QCOMPARE(prompt.last(), QStringLiteral("该会员卡号已存在。"));
    QVERIFY(form.cardBox()->hasFocus());
}

// A new type gets the code HYLB0001, and its discount box starts at 1.00. Saving accepts the
// dialog and yields a line whose discount has two decimals, so "0.8" becomes "0.80".
void TestMembersWidgets::formSavesAndNamesTheNewType()
{
    TempShop shop;
    ScriptedPrompt prompt;
    // frmHYType adds a type: HYLB0001, 折扣 a money box starting at 1.00.
    MemberTypeForm typeForm(shop.db(), prompt, nullptr);
    QCOMPARE(typeForm.codeBox()->text(), QStringLiteral("HYLB0001"));
    QCOMPARE(typeForm.discountBox()->text(), QStringLiteral("1.00"));
    typeForm.nameBox()->setText(QStringLiteral("钻石卡"));
    typeForm.discountBox()->setText(QStringLiteral("0.8"));
    typeForm.pointsBox()->setText(QStringLiteral("1000"));
    child<QPushButton>(&typeForm, "cmdSave")->click();
    QCOMPARE(typeForm.result(), int(QDialog::Accepted));
    QCOMPARE(typeForm.savedLine().mid(0, 4), (QStringList{"HYLB0001", "钻石卡", "0.80", "1000"}));

    // The new form preselects the only type, the one just saved.
    MemberForm form(shop.db(), prompt, nullptr);
    QCOMPARE(form.typeBox()->currentText(), QStringLiteral("钻石卡"));
    // A type inserted behind the form's back appears only after typeAdded runs. The box then holds
    // two types, and the new one is current.
    shop.db().insert("会员类别", {{"编号", "HYLB0002"}, {"名称", "新卡"}, {"折扣", 1}, {"升级积分", 1}});
    form.typeAdded(); // after "..." saved a type: the choice shows it
    QCOMPARE(form.typeBox()->count(), 2);
    QCOMPARE(form.typeBox()->currentText(), QStringLiteral("新卡"));
    // Switching back to the first type means the member is saved with that type's 0.8 discount,
    // which the database check at the end reads back.
    form.typeBox()->setCurrentIndex(0);

    fillMember(&form, "8888");
    child<QPushButton>(&form, "cmdOK")->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.bCancel, 0);
    // What the till's add button hands back: the card just saved.
    QCOMPARE(form.savedCard(), QStringLiteral("8888"));
    // prompt.shown records every message in order. One success message comes from the type save
    // and one from the member save.
    QCOMPARE(prompt.shown, (QStringList{"新增成功。", "新增成功。"}));
    QCOMPARE(shop.db().scalar("SELECT 折扣 FROM 会员 WHERE 会员卡号='8888'").toDouble(), 0.8);
}

void TestMembersWidgets::panelAddsModifiesDeletesAndQueries()
{
    TempShop shop;
    ScriptedPrompt prompt;
    addType(shop.db(), "HYLB0001", "普通卡", 1);
    // The test owns the panel through unique_ptr. load fills the list from the member table, which
    // is empty at this point.
    std::unique_ptr<RecordPanel> panel(makeMemberPanel(shop.db(), prompt));
    panel->load();
    ListModel* model = panel->listView()->listModel();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(panel->listView()->objectName(), QStringLiteral("ListView1_2"));
    auto* chooser = child<QComboBox>(panel.get(), "Combo1_26");
    QCOMPARE(chooser->itemText(0), QStringLiteral("会员卡号"));

    // 修改 and 删除 on an empty list do nothing.
    child<QPushButton>(panel.get(), "Command2_2")->click();
    child<QPushButton>(panel.get(), "Command2_3")->click();
    QVERIFY(prompt.shown.isEmpty());

    // The member form is the panel's form: its saved line shows in place.
    for (const char* card : {"1001", "2002"}) {
        MemberForm form(shop.db(), prompt, nullptr);
        fillMember(&form, QString::fromUtf8(card));
        form.save();
        panel->listView()->putSavedRow(-1, form.savedLine());
    }
    QCOMPARE(model->rowCount(), 2);
    // A member saved with no QQ typed shows "无" in that column.
    QCOMPARE(model->cell(1, members::ColQQ), QStringLiteral("无"));
    const ListRow second = model->rowAt(1);
    // Passing a row opens the form on that line for a modify, with its boxes filled from the row's
    // values.
    MemberForm form(shop.db(), prompt, &second);
    QCOMPARE(form.cardBox()->text(), QStringLiteral("2002"));
    QCOMPARE(form.qqBox()->text(), QStringLiteral("无"));
    form.cardBox()->setText(QStringLiteral("3003"));
    form.save();
    // putSavedRow with index 1 replaces that row. After the reload the table still has two
    // members, so the save updated the member instead of adding one, and the current row is back
    // at 0.
    panel->listView()->putSavedRow(1, form.savedLine());
    panel->load();
    QCOMPARE(model->cell(1, members::ColCard), QStringLiteral("3003"));
    QCOMPARE(test::count(shop.db(), "会员"), 2);
    QCOMPARE(panel->listView()->currentRowIndex(), 0);

    // 查询 on a chosen field; the condition stays for the next load.
    chooser->setCurrentText(QStringLiteral("会员卡号"));
    // Only 3003 contains "300", so the query leaves one row. The reload that follows keeps the
    // same condition and still shows one row.
    child<QLineEdit>(panel.get(), "Text1_2")->setText(QStringLiteral("300"));
    child<QPushButton>(panel.get(), "Command2_7")->click();
    QCOMPARE(model->rowCount(), 1);
    panel->load();
    QCOMPARE(model->rowCount(), 1);

    // Answers are used in order: No keeps the row, and the second click, answered Yes, deletes it.
    // The question names the card of the current row.
    prompt.answers = {Prompt::Answer::No, Prompt::Answer::Yes};
    child<QPushButton>(panel.get(), "Command2_3")->click();
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[3003]吗?"));
    QCOMPARE(model->rowCount(), 1);
    child<QPushButton>(panel.get(), "Command2_3")->click();
    QCOMPARE(model->rowCount(), 0);
    // The member 1001 remains in the table even though the query condition hides it from the list.
    QCOMPARE(test::count(shop.db(), "会员"), 1);
    QCOMPARE(child<QPushButton>(panel.get(), "Command2_4")->text(), QStringLiteral("Excel 输出"));
    QCOMPARE(child<QPushButton>(panel.get(), "Command2_6")->text(), QStringLiteral("打印"));
}

void TestMembersWidgets::pickerHandsBackTheCard()
{
    TempShop shop;
    ScriptedPrompt prompt;
    // The card " 1001 " is stored with spaces around it; picking it later gives back "1001"
    // trimmed.
    for (const char* card : {" 1001 ", "2002"})
        shop.db().insert("会员", {{"会员卡号", card}, {"会员名称", "某"}});
    MemberPicker picker(shop.db(), prompt);
    QCOMPARE(picker.windowTitle(), QStringLiteral("会员信息"));
    QCOMPARE(child<QComboBox>(&picker, "Combo1")->currentText(), QStringLiteral("会员卡号"));
    QVERIFY(child<QLabel>(&picker, "Label1")->text().contains(QStringLiteral("双击会员信息行")));
    ListModel* model = picker.list()->listView()->listModel();
    QCOMPARE(model->rowCount(), 2);
    // Filtering the card on "2" leaves only 2002.
    child<QLineEdit>(&picker, "Text1")->setText(QStringLiteral("2"));
    child<QPushButton>(&picker, "Command1")->click();
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(picker.findChildren<QPushButton*>().size() == 1); // 查询 only: no record buttons

    // A double-click keeps the trimmed card and closes; none: just closes.
    picker.show();
    // Emitting rowActivated stands in for a double-click: the picker keeps the row's card and
    // accepts the dialog.
    Q_EMIT picker.list()->listView()->rowActivated(0);
    QCOMPARE(picker.chosenCard(), QStringLiteral("2002"));
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    // After the "2" query runs again, clearing the text and querying brings both rows back, so row
    // 0 is the padded card.
    child<QPushButton>(&picker, "Command1")->click();
    child<QLineEdit>(&picker, "Text1")->clear();
    child<QPushButton>(&picker, "Command1")->click();
    picker.pickRow(0);
    QCOMPARE(picker.chosenCard(), QStringLiteral("1001"));
    MemberPicker none(shop.db(), prompt);
    none.show();
    // With row -1 no card is chosen: chosenCard stays empty and the dialog is rejected.
    none.pickRow(-1);
    QCOMPARE(none.chosenCard(), QString());
    QCOMPARE(none.result(), int(QDialog::Rejected));
}

void TestMembersWidgets::typeWindowButtons()
{
    TempShop shop;
    ScriptedPrompt prompt;
    std::unique_ptr<RecordWindow> w(makeMemberTypeWindow(shop.db(), prompt));
    QCOMPARE(w->objectName(), QStringLiteral("frmGoodHuiYuanType"));
    QCOMPARE(w->windowTitle(), QStringLiteral("会员类型"));
    ListView* list = child<ListView>(w.get(), "ListView1_20");
    ListModel* model = list->listModel();
    // Columns with zero width are hidden, so only the visible headings are compared.
    QStringList headings;
    for (const ListColumn& c : model->columns())
        if (c.width > 0)
            headings << c.heading;
    QCOMPARE(headings, (QStringList{"编号", "名称", "折扣", "升级积分"}));
    QStringList captions;
    for (const char* name : {"Command15_0", "Command15_1", "Command15_2", "Command15_3"})
        captions << child<QPushButton>(w.get(), name)->text();
    QCOMPARE(captions, (QStringList{"添加", "修改", "删除", "退出"}));

    // A refused value keeps the form open with the focus on its box.
    MemberTypeForm form(shop.db(), prompt, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.nameBox()->setText(QStringLiteral("金卡"));
    // A discount of 1.5 is refused. The form stays open with the focus on the discount box, and
    // the corrected 0.9 is then accepted.
    form.discountBox()->setText(QStringLiteral("1.5"));
    form.pointsBox()->setText(QStringLiteral("100"));
    form.save();
    QCOMPARE(prompt.last(), QStringLiteral("请输入正确的折扣值。"));
    QVERIFY(form.isVisible());
    QVERIFY(form.discountBox()->hasFocus());
    form.discountBox()->setText(QStringLiteral("0.9"));
    form.save();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The saved line is added to the window's list, with its discount shown as "0.90".
    list->putSavedRow(-1, form.savedLine());
    QCOMPARE(model->rowAt(0).mid(0, 4), (QStringList{"HYLB0001", "金卡", "0.90", "100"}));

    // Modify starts from the line and keeps its code.
    const ListRow line = model->rowAt(0);
    // A modify keeps the line's existing code instead of drawing a new one.
    MemberTypeForm modify(shop.db(), prompt, &line);
    QCOMPARE(modify.codeBox()->text(), QStringLiteral("HYLB0001"));
    modify.pointsBox()->setText(QStringLiteral("300"));
    modify.save();
    QCOMPARE(prompt.last(), QStringLiteral("修改成功。"));
    QCOMPARE(modify.savedLine().value(memberTypes::ColPoints), QStringLiteral("300"));

    // The single Yes answer confirms the delete, which removes both the list row and the only type
    // row in the table.
    prompt.answers = {Prompt::Answer::Yes};
    child<QPushButton>(w.get(), "Command15_2")->click();
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[HYLB0001]吗?"));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(test::count(shop.db(), "会员类别"), 0);
    // The window is shown first, so that the exit button hiding it can be observed.
    w->show();
    child<QPushButton>(w.get(), "Command15_3")->click();
    QVERIFY(!w->isVisible());
}

void TestMembersWidgets::mainWindowReachesTheMemberScreens()
{
    TempShop shop;
    Database& db = shop.db();
    ScriptedPrompt prompt;
    // A first admin is created so that the wired main window has a user. The member row is
    // inserted before the window is built.
    QVERIFY(FirstAdmin::create(db, prompt, "老板", "boss", "boss"));
    db.insert("会员", {{"会员卡号", "1001"}, {"会员名称", "张三"}});
    test::WiredMainWindow wired(db, prompt);
    MainWindow& main = wired.main;

    // Running the member menu entry makes panel 2 current. Running it again reloads the list, so
    // the member inserted in between shows.
    main.runEntry("mnuHuiYuan");
    QCOMPARE(main.currentPanel(), main.panel(2));
    auto* view = main.panel(2)->findChild<ListView*>("ListView1_2");
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 1);
    db.insert("会员", {{"会员卡号", "1002"}, {"会员名称", "李四"}});
    main.runEntry("mnuHuiYuan"); // the entry reloads the list
    QCOMPARE(view->model()->rowCount(), 2);

    // The panel's messages go to the main window's prompt.
    prompt.answers = {Prompt::Answer::No};
    child<QPushButton>(main.panel(2), "Command2_3")->click();
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[1001]吗?"));

    QString opened;
    // runDialog is replaced so that no dialog runs modally. The lambda records the dialog's object
    // name and title, then returns Rejected.
    main.runDialog = [&opened](QDialog& d) {
        opened = d.objectName() + u'/' + d.windowTitle();
        return int(QDialog::Rejected);
    };
    main.runEntry("mnuBaseHYType");
    QCOMPARE(opened, QStringLiteral("frmGoodHuiYuanType/会员类型"));
    // The type entry must open its window rather than show the "not yet provided" message.
    QVERIFY(!prompt.shown.contains("该功能尚未提供。"));
}

QTEST_MAIN(TestMembersWidgets)
#include "tst_members_widgets.moc"
