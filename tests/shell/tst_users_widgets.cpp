// The users panel, the user window frmUser and the change-password window
// frmPass, offscreen, with a scripted prompt.
#include "app/Subsystems.h"
#include "core/Session.h"
#include "shell/Login.h"
#include "core/Clock.h"
#include "shell/MainWindow.h"
#include "shell/Passwords.h"
#include "shell/UserWindows.h"
#include "store/Schema.h"
#include "support/ScriptedPrompt.h"
#include "support/WiredMainWindow.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/Panel.h"
#include "ui/RecordPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace merxa;

// Test class whose slots drive the users panel, the user form and the change-password window
// offscreen. Before each slot, init() rebuilds a shop with two users: the owner 老板, created
// through FirstAdmin, and the clerk 收银员 with code YH0002. The clerk's only right set to Y is 前台零售.
class TestUsersWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before every test function. Reassigning the unique_ptrs destroys the
    // previous shop and prompt, so no test sees another's users or prompt history.
    void init();
    void panelListsSearchesAndDeletes();
    void formAddsAUser();
    void formChangesTheLineShown();
    void panelOpensTheFormAndShowsTheSavedLine();
    void changePasswordWindow();
    void rolesAndTheLastUserAdmin();

private:
    // True only when LoginLogic reports LoggedIn. It uses its own Session and ScriptedPrompt, so
    // m_prompt's last() and shown stay as the test left them.
    bool canLogin(const QString& name, const QString& password);

    std::unique_ptr<test::TempShop> m_shop;
    // Shared with the widgets under test: tests queue answers into it and read last() and shown to
    // check what was asked.
    std::unique_ptr<test::ScriptedPrompt> m_prompt;
};

void TestUsersWidgets::init()
{
    m_shop = std::make_unique<test::TempShop>();
    m_prompt = std::make_unique<test::ScriptedPrompt>();
    // The owner with password boss becomes row 0. The last test relies on it being the only user
    // holding 用户管理.
    QVERIFY(FirstAdmin::create(m_shop->db(), *m_prompt, "老板", "boss", "boss"));
    // The clerk is inserted straight into the table with the hash of "c", bypassing the form, so
    // canLogin("收银员", "c") works until a test changes it.
    QVariantMap clerk{{"编号", "YH0002"}, {"名称", "收银员"}, {"密码", hashPassword("c")}};
    // Every right column gets N except 前台零售. That is why the clerk's right(18) is checked in the
    // form and why the list shows the clerk's role as 自定义.
    for (const QString& r : Schema::rightColumns())
        clerk.insert(r, r == "前台零售" ? "Y" : "N");
    m_shop->db().insert("用户", clerk);
}

bool TestUsersWidgets::canLogin(const QString& name, const QString& password)
{
    Session session;
    test::ScriptedPrompt prompt;
    return LoginLogic(m_shop->db(), session, prompt).submit(name, password).outcome == LoginLogic::Outcome::LoggedIn;
}

void TestUsersWidgets::panelListsSearchesAndDeletes()
{
    std::unique_ptr<RecordPanel> panel(makeUsersPanel(m_shop->db(), *m_prompt));
    // Two rows follow: the owner and the clerk.
    panel->load(); // LoadYongHu
    ListView* view = panel->findChild<ListView*>("ListView1_33");
    QVERIFY(view);
    QAbstractItemModel* m = view->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("用户"));
    // The password column shows a fixed mask, not the stored hash.
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("******"));
    // The right columns start after three leading columns, so right 18 is at column 3 + 18 = 21.
    // Row 1 is the clerk, whose only Y is there.
    QCOMPARE(m->index(1, 3 + 18).data().toString(), QStringLiteral("Y")); // 前台零售
    const QHash<QString, QString> captions{{"Command25_1", "添加"}, {"Command25_2", "修改"}, {"Command25_3", "删除"},
                                           {"Command25_4", "Excel 输出"}, {"Command25_6", "打印"}, {"Command25_7", "查询"}};
    for (auto it = captions.constBegin(); it != captions.constEnd(); ++it)
        QCOMPARE(panel->findChild<QPushButton*>(it.key())->text(), it.value());

    auto* chooser = panel->findChild<QComboBox*>("Combo1_25");
    // The search chooser offers two columns.
    QCOMPARE(chooser->count(), 2);
    chooser->setCurrentText("用户");
    panel->findChild<QLineEdit*>("Text1_25")->setText("收银");
    // Searching 用户 for "收银" leaves only the clerk, so one row remains.
    panel->findChild<QPushButton*>("Command25_7")->click();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("收银员"));
    panel->load(); // the condition is kept
    QCOMPARE(m->rowCount(), 1);
    panel->findChild<QLineEdit*>("Text1_25")->clear();
    // Clearing the text and querying again lifts the kept condition, and both rows return.
    panel->runQuery();
    QCOMPARE(m->rowCount(), 2);

    // Delete asks about the selected line's code and removes that row only.
    m_shop->db().exec("UPDATE 用户 SET 编号='YH0001'"); // two users with one code
    panel->load();
    // Row 1 is the clerk, so the owner must survive; canLogin below checks that.
    view->selectRow(1);
    // The queued Yes answers the delete confirmation.
    m_prompt->answers = {Prompt::Answer::Yes};
    panel->findChild<QPushButton*>("Command25_3")->click();
    QCOMPARE(m_prompt->last(), QStringLiteral("确认删除[YH0001]吗?"));
    QCOMPARE(m->rowCount(), 1);
    // Counting the table confirms the row left the database, not just the view.
    QCOMPARE(test::count(m_shop->db(), "用户"), 1);
    QVERIFY(canLogin("老板", "boss"));
}

void TestUsersWidgets::formAddsAUser()
{
    // Add mode starts the code box at YH0003, one past the clerk's YH0002.
    UserForm form(m_shop->db(), *m_prompt, UserForm::Mode::Add);
    QCOMPARE(form.objectName(), QStringLiteral("frmUser"));
    QCOMPARE(form.windowTitle(), QStringLiteral("用户信息"));
    QCOMPARE(form.findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("权限"));
    QStringList labels;
    for (QLabel* l : form.findChildren<QLabel*>())
        labels << l->text();
    for (const char* l : {"编    号", "用户名", "密    码"})
        QVERIFY2(labels.contains(QString::fromUtf8(l)), l);
    auto* code = form.findChild<QLineEdit*>("Text1");
    auto* name = form.findChild<QLineEdit*>("Text2");
    auto* password = form.findChild<QLineEdit*>("Text3");
    QCOMPARE(code->text(), QStringLiteral("YH0003"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    int hidden = 0;
    // Boxes Check1_0 to Check1_53 all start unchecked in Add mode, and exactly four of them are
    // hidden.
    for (int i = 0; i < 54; ++i) {
        QCheckBox* box = form.findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(i));
        QVERIFY(box && !box->isChecked());
        hidden += box->isHidden() ? 1 : 0;
    }
    QCOMPARE(hidden, 4);
    QCOMPARE(form.right(36)->text(), QStringLiteral("当前用付款查询"));
    QCOMPARE(form.right(18)->text(), QStringLiteral("前台零售"));

    // The loop then proves that all 54 boxes are checked. Box 0 is unchecked afterwards, so the
    // saved line must show N for right 0.
    form.findChild<QRadioButton*>("Option1_0")->click(); // 全选, the hidden ones too
    for (int i = 0; i < 54; ++i)
        QVERIFY(form.right(i)->isChecked());
    form.right(0)->setChecked(false);

    auto* ok = form.findChild<QPushButton*>("cmdOK");
    name->setText("收银员");
    // OK with an empty password is refused with a request for one.
    ok->click();
    QCOMPARE(m_prompt->last(), QStringLiteral("请输入密码。"));
    password->setText("pw");
    // The name 收银员 is already taken, so the form stays open and not Accepted.
    ok->click();
    QCOMPARE(m_prompt->last(), QStringLiteral("该用户名已存在，请换个用户名。"));
    QVERIFY(form.result() != QDialog::Accepted);
    name->setText("会计");
    ok->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // savedLine is the row as the list shows it: masked password, Y/N per right.
    const ListRow saved = form.savedLine();
    QCOMPARE(saved.value(users::ColCode), QStringLiteral("YH0003"));
    QCOMPARE(saved.value(users::ColPassword), QStringLiteral("******"));
    QCOMPARE(saved.value(users::ColFirstRight), QStringLiteral("N"));
    // Right 9 is one of the hidden boxes; 全选 checked it, so it is saved as Y.
    QCOMPARE(saved.value(users::ColFirstRight + 9), QStringLiteral("Y")); // hidden 商品颜色
    QVERIFY(canLogin("会计", "pw"));
}

void TestUsersWidgets::formChangesTheLineShown()
{
    // Index 1 of the list order is the clerk.
    const QVector<ListRow> lines = records::lines(m_shop->db(), users::kind());
    const ListRow clerk = lines.at(1);
    UserForm form(m_shop->db(), *m_prompt, UserForm::Mode::Modify, clerk);
    auto* password = form.findChild<QLineEdit*>("Text3");
    QCOMPARE(form.findChild<QLineEdit*>("Text1")->text(), QStringLiteral("YH0002"));
    QCOMPARE(form.findChild<QLineEdit*>("Text2")->text(), QStringLiteral("收银员"));
    QVERIFY(password->text().isEmpty());
    QVERIFY(form.right(18)->isChecked());
    QVERIFY(!form.right(19)->isChecked());

    // 全不选 also clears right 18, which the clerk had, before right 19 is set by hand.
    form.findChild<QRadioButton*>("Option1_1")->click(); // 全不选
    QVERIFY(!form.right(18)->isChecked());
    form.right(19)->setChecked(true);
    // Changing the code in Modify mode is accepted with no message. The unchanged rowId shows that
    // the same row was updated, not a new one inserted.
    form.findChild<QLineEdit*>("Text1")->setText("YH0009");
    form.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // shown is empty: the modify produced no prompt at all.
    QVERIFY(m_prompt->shown.isEmpty());
    QCOMPARE(form.savedLine().value(users::ColCode), QStringLiteral("YH0009"));
    QCOMPARE(records::rowId(form.savedLine()), records::rowId(clerk));
    QCOMPARE(form.savedLine().value(users::ColFirstRight + 18), QStringLiteral("N"));
    QCOMPARE(form.savedLine().value(users::ColFirstRight + 19), QStringLiteral("Y"));
    QVERIFY(canLogin("收银员", "c")); // the empty box kept the password

    // An emptied code is refused and the box gets the focus back.
    UserForm again(m_shop->db(), *m_prompt, UserForm::Mode::Modify, form.savedLine());
    // The form is shown so that focus can move between its boxes.
    again.show();
    again.findChild<QLineEdit*>("Text1")->clear();
    // Focus is moved away first, so the check below proves the form hands it back to Text1.
    again.findChild<QLineEdit*>("Text2")->setFocus();
    again.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(m_prompt->last(), QStringLiteral("请输入编号。"));
    QCOMPARE(again.focusWidget(), again.findChild<QLineEdit*>("Text1"));
}

void TestUsersWidgets::panelOpensTheFormAndShowsTheSavedLine()
{
    // The users panel as the program wires it: its forms run through the
    // main window's runDialog, which answers them here.
    test::WiredMainWindow wired(m_shop->db(), *m_prompt);
    MainWindow& main = wired.main;
    main.runEntry("mnuSysUser"); // LoadYongHu
    // mnuSysUser puts the users panel into the main window's panel 25.
    auto* panel = main.panel(25)->findChild<RecordPanel*>();
    QVERIFY(panel);
    // Replaces main.runDialog with a function that shows the form, runs fn on it and returns
    // form.result(). It stays installed until the next call, so each click below is answered by
    // the latest script.
    const auto inNextModal = [&main](std::function<void(QWidget*)> fn) {
        main.runDialog = [fn](QDialog& form) {
            form.show();
            fn(&form);
            return form.result();
        };
    };
    QAbstractItemModel* m = panel->listView()->model();
    // Row 1 is the clerk, so 修改 edits the clerk.
    panel->listView()->selectRow(1);
    // 修改 on the second line: a new password for the clerk.
    inNextModal([](QWidget* form) {
        QCOMPARE(form->objectName(), QStringLiteral("frmUser"));
        // The password is padded with spaces. canLogin with "neu" then succeeds, so the spaces are
        // not part of the stored password.
        form->findChild<QLineEdit*>("Text3")->setText(" neu ");
        form->findChild<QPushButton*>("cmdOK")->click();
    });
    panel->findChild<QPushButton*>("Command25_2")->click();
    QVERIFY(canLogin("收银员", "neu"));
    // Modifying adds no row, and the changed password still shows masked.
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("******"));

    // 添加: the new line is appended and selected.
    inNextModal([](QWidget* form) {
        form->findChild<QLineEdit*>("Text2")->setText("库管");
        form->findChild<QLineEdit*>("Text3")->setText("k");
        form->findChild<QPushButton*>("cmdOK")->click();
    });
    panel->findChild<QPushButton*>("Command25_1")->click();
    // The new user is appended as row 2 and made current.
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->index(2, 1).data().toString(), QStringLiteral("库管"));
    QCOMPARE(panel->listView()->currentRowIndex(), 2);

    // 取消 saves nothing.
    inNextModal([](QWidget* form) { form->findChild<QPushButton*>("cmdCancel")->click(); });
    panel->findChild<QPushButton*>("Command25_1")->click();
    // Cancel saves nothing: the three users remain (owner, clerk, 库管).
    QCOMPARE(test::count(m_shop->db(), "用户"), 3);
}

void TestUsersWidgets::changePasswordWindow()
{
    Session session;
    // The clerk's only right is 前台零售, so after UserQuanXian the change-password action is
    // disabled.
    session.loginName = session.currentUser = "收银员";
    test::ScriptedFileChooser files;
    MainWindow main(m_shop->db(), session, *m_prompt, files, Clock::system());
    main.UserQuanXian();
    QVERIFY(!main.menuAction("mnuSysPass")->isEnabled()); // 更改密码 is not his right

    session.loginName = session.currentUser = "老板";
    // Recomputing the rights for the owner enables the action, so the trigger below opens the
    // dialog.
    main.UserQuanXian();
    QStringList captions;
    bool closedAfterWrongOld = true;
    QString opened;
    QList<QLineEdit::EchoMode> echoes;
    // One script, two rounds on the same dialog. First a wrong old password, which must leave the
    // window visible with a single message. Then the right one padded with spaces, which is
    // accepted.
    main.runDialog = [&](QDialog& w) {
        w.show();
        opened = w.objectName() + u'/' + w.windowTitle();
        for (QLabel* l : w.findChildren<QLabel*>())
            captions << l->text();
        for (const char* box : {"Text1", "Text2", "Text3"})
            echoes << w.findChild<QLineEdit*>(box)->echoMode();
        w.findChild<QLineEdit*>("Text1")->setText("wrong");
        w.findChild<QLineEdit*>("Text2")->setText("new");
        w.findChild<QLineEdit*>("Text3")->setText("new");
        w.findChild<QPushButton*>("cmdOK")->click();
        // Recorded after the first OK; the test expects the window still visible.
        closedAfterWrongOld = !w.isVisible();
        // " boss " with spaces passes, so the old password is compared without the spaces.
        w.findChild<QLineEdit*>("Text1")->setText(" boss ");
        w.findChild<QPushButton*>("cmdOK")->click();
        return w.result();
    };
    main.menuAction("mnuSysPass")->trigger();
    QCOMPARE(opened, QStringLiteral("frmPass/更改用户密码"));
    QCOMPARE(echoes, (QList<QLineEdit::EchoMode>{QLineEdit::Password, QLineEdit::Password, QLineEdit::Password}));
    QVERIFY(!closedAfterWrongOld);
    QCOMPARE(captions, (QStringList{"原密码：", "新密码：", "重复新密码："}));
    // Exactly one message in total, so the accepted second OK showed none.
    QCOMPARE(m_prompt->shown, QStringList{"原密码输入错误，请重新输入。"});
    QVERIFY(canLogin("老板", "new"));
    // The old password no longer logs in.
    QVERIFY(!canLogin("老板", "boss"));
}

// A role fills the 53 boxes with one click and they stay editable; the
// last holder of 用户管理 keeps it.
void TestUsersWidgets::rolesAndTheLastUserAdmin()
{
    UserForm form(m_shop->db(), *m_prompt, UserForm::Mode::Add);
    QStringList captions;
    // The five role buttons are Role_0 to Role_4.
    for (int i = 0; i < 5; ++i)
        captions << form.findChild<QPushButton*>(QStringLiteral("Role_%1").arg(i))->text();
    QCOMPARE(captions, (QStringList{"收银员", "店长", "库管", "财务", "管理员"}));
    // A fresh Add form has every box unchecked, which matches no role.
    QCOMPARE(form.roleLabel()->text(), QStringLiteral("角色：自定义"));
    form.findChild<QPushButton*>("Role_0")->click();
    // rights() gives the boxes as bools in index order, compared with the role's table.
    QCOMPARE(form.rights(), users::rightsOfRole("收银员"));
    QVERIFY(form.right(18)->isChecked());  // 前台零售
    QVERIFY(!form.right(13)->isChecked()); // 商品信息
    QCOMPARE(form.roleLabel()->text(), QStringLiteral("角色：收银员"));
    // Any change by hand after a role sets the label back to 自定义.
    form.right(13)->setChecked(true);
    QCOMPARE(form.roleLabel()->text(), QStringLiteral("角色：自定义"));
    form.findChild<QPushButton*>("Role_4")->click();
    // 管理员 checks every box: no false in rights().
    QVERIFY(!form.rights().contains(false));
    // Matching 店长 exactly means the rights 管理员 had set but 店长 lacks are cleared, not left on.
    form.findChild<QPushButton*>("Role_1")->click(); // from 管理员 to 店长: boxes cleared too
    QCOMPARE(form.rights(), users::rightsOfRole("店长"));

    // The owner (the only holder of 用户管理) cannot take it from himself.
    const ListRow boss = records::lines(m_shop->db(), users::kind()).at(0);
    UserForm own(m_shop->db(), *m_prompt, UserForm::Mode::Modify, boss);
    own.show();
    QCOMPARE(own.roleLabel()->text(), QStringLiteral("角色：管理员"));
    // Unchecking right 1 is what triggers the last-holder refusal below.
    own.right(1)->setChecked(false);
    own.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(m_prompt->last(), QStringLiteral("至少保留一个有用户管理权限的用户。"));
    QVERIFY(own.result() != QDialog::Accepted);
    // Focus goes to the refused box so the user sees what was undone.
    QCOMPARE(own.focusWidget(), own.right(1));

    // Nor be deleted from the list; the list shows the roles.
    std::unique_ptr<RecordPanel> panel(makeUsersPanel(m_shop->db(), *m_prompt));
    panel->load();
    QAbstractItemModel* m = panel->findChild<ListView*>("ListView1_33")->model();
    // The role column follows the three leading columns and the 54 rights: 3 + 54 = 57.
    QCOMPARE(m->headerData(57, Qt::Horizontal).toString(), QStringLiteral("角色"));
    QCOMPARE(m->index(0, 57).data().toString(), QStringLiteral("管理员"));
    QCOMPARE(m->index(1, 57).data().toString(), QStringLiteral("自定义"));
    panel->findChild<ListView*>("ListView1_33")->selectRow(0);
    m_prompt->answers = {Prompt::Answer::Yes};
    // Even with Yes queued, deleting the owner is refused with the same message, and both users
    // stay.
    panel->findChild<QPushButton*>("Command25_3")->click();
    QCOMPARE(m_prompt->last(), QStringLiteral("至少保留一个有用户管理权限的用户。"));
    QCOMPARE(test::count(m_shop->db(), "用户"), 2);
}

QTEST_MAIN(TestUsersWidgets)
#include "tst_users_widgets.moc"
