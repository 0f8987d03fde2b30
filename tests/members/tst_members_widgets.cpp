// The member screens offscreen: captions, Enter order, focus on a refused
// field, the panel's buttons, the picker's hand-over, the type window.
#include "app/Subsystems.h"
#include "members/MemberWidgets.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "ui/Panel.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "store/Database.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace merxa;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

void addType(Database& db, const QString& code, const QString& name, double discount)
{
    db.insert(QStringLiteral("会员类别"), {{QStringLiteral("编号"), code},
                                           {QStringLiteral("名称"), name},
                                           {QStringLiteral("折扣"), discount},
                                           {QStringLiteral("升级积分"), 100}});
}

// Runs fn on the modal dialog that the next step opens.
void onNextDialog(std::function<void(QDialog*)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            qFatal("no modal dialog");
        fn(d);
    });
}

void fillMember(QDialog* d, const QString& card)
{
    child<QLineEdit>(d, "Text1")->setText(card);
    child<QLineEdit>(d, "Text2")->setText(QStringLiteral("张三"));
    child<QLineEdit>(d, "Text3")->setText(QStringLiteral("10"));
    child<QLineEdit>(d, "Text4")->setText(QStringLiteral("1990-03-15"));
    child<QLineEdit>(d, "Text5")->setText(QStringLiteral("138"));
}

} // namespace

class TestMembersWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formPreselectsAndMovesOnEnter();
    void formRefusalTakesFocus();
    void formAddsATypeAndTheTillGetsTheCard();
    void panelAddsModifiesDeletesAndQueries();
    void pickerHandsBackTheCard();
    void typeWindowButtons();
    void mainWindowReachesTheMemberScreens();
};

void TestMembersWidgets::formPreselectsAndMovesOnEnter()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Session session;
    session.bMod = 0;
    {
        MemberForm form(shop.db(), session, prompt, nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("会员信息"));
        QCOMPARE(form.typeBox()->currentIndex(), -1); // no type yet
    }
    addType(shop.db(), "HYLB0001", "普通卡", 1);
    addType(shop.db(), "HYLB0002", "银卡", 0.95);
    {
        MemberForm form(shop.db(), session, prompt, nullptr);
        QCOMPARE(form.typeBox()->currentText(), QStringLiteral("普通卡"));
    }
    addType(shop.db(), "HYLB0003", "金卡", 0.9);
    MemberForm form(shop.db(), session, prompt, nullptr);
    QCOMPARE(form.typeBox()->currentText(), QStringLiteral("金卡"));
    QCOMPARE(form.issuedBox()->date(), QDate::currentDate());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const char* order[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "cmdOK"};
    form.cardBox()->setFocus();
    QTest::keyClick(form.cardBox(), Qt::Key_Return); // empty: stays
    QCOMPARE(QApplication::focusWidget(), form.cardBox());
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
    QVERIFY(prompt.shown.isEmpty());
}

void TestMembersWidgets::formRefusalTakesFocus()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Session session;
    addType(shop.db(), "HYLB0001", "普通卡", 1);
    MemberForm form(shop.db(), session, prompt, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fillMember(&form, "1001");
    form.pointsBox()->setText(QStringLiteral("abc"));
    form.save();
    QCOMPARE(prompt.last(), QStringLiteral("请输入积分。"));
    QVERIFY(form.pointsBox()->hasFocus());
    QCOMPARE(form.bCancel, -1);
    QVERIFY(form.isVisible());

    form.pointsBox()->setText(QStringLiteral("5"));
    form.birthdayBox()->setText(QStringLiteral("明天"));
    form.save();
    QVERIFY(prompt.last().startsWith(QStringLiteral("请输入正确的会员生日")));
    QVERIFY(form.birthdayBox()->hasFocus());

    shop.db().insert("会员", {{"会员卡号", "1001"}, {"会员名称", "已有"}});
    form.birthdayBox()->setText(QStringLiteral("03-15"));
    form.save();
    QCOMPARE(prompt.last(), QStringLiteral("该会员卡号已存在。"));
    QVERIFY(form.cardBox()->hasFocus());
}

void TestMembersWidgets::formAddsATypeAndTheTillGetsTheCard()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Session session;
    session.bMod = -1;
    // The till's add button: the form adds, hands back the card it saved
    // and restores bMod.
    onNextDialog([](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmHuiYuan"));
        fillMember(d, "8888");
        // "..." adds a type, which the choice then shows selected.
        onNextDialog([](QDialog* t) {
            QCOMPARE(t->objectName(), QStringLiteral("frmHYType"));
            QCOMPARE(child<QLineEdit>(t, "Text1")->text(), QStringLiteral("HYLB0001"));
            QCOMPARE(child<MoneyBox>(t, "Text3")->text(), QStringLiteral("1.00"));
            child<QLineEdit>(t, "Text2")->setText(QStringLiteral("钻石卡"));
            child<MoneyBox>(t, "Text3")->setText(QStringLiteral("0.8"));
            child<QLineEdit>(t, "Text4")->setText(QStringLiteral("1000"));
            child<QPushButton>(t, "cmdSave")->click();
        });
        child<QPushButton>(d, "Command1")->click();
        QCOMPARE(child<QComboBox>(d, "Combo1")->currentText(), QStringLiteral("钻石卡"));
        child<QPushButton>(d, "cmdOK")->click();
    });
    QCOMPARE(MemberForm::addMember(shop.db(), session, prompt, nullptr), QStringLiteral("8888"));
    QCOMPARE(session.bMod, -1);
    QCOMPARE(prompt.shown, (QStringList{"新增成功。", "新增成功。"}));
    QCOMPARE(shop.db().scalar("SELECT 折扣 FROM 会员 WHERE 会员卡号='8888'").toDouble(), 0.8);

    onNextDialog([](QDialog* d) { child<QPushButton>(d, "cmdCancel")->click(); });
    QCOMPARE(MemberForm::addMember(shop.db(), session, prompt, nullptr), QString());
}

void TestMembersWidgets::panelAddsModifiesDeletesAndQueries()
{
    TempShop shop;
    ScriptedPrompt prompt;
    Session session;
    addType(shop.db(), "HYLB0001", "普通卡", 1);
    MemberPanel panel(shop.db(), session, prompt);
    panel.LoadHuiYuanGuanLi();
    ListModel* model = panel.list()->model();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(panel.list()->chooser()->objectName(), QStringLiteral("Combo1_26"));
    QCOMPARE(panel.listView()->objectName(), QStringLiteral("ListView1_2"));

    // 修改 and 删除 on an empty list do nothing.
    child<QPushButton>(&panel, "Command2_2")->click();
    child<QPushButton>(&panel, "Command2_3")->click();
    QVERIFY(prompt.shown.isEmpty());

    for (const char* card : {"1001", "2002"}) {
        onNextDialog([card](QDialog* d) {
            fillMember(d, QString::fromUtf8(card));
            child<QPushButton>(d, "cmdOK")->click();
        });
        child<QPushButton>(&panel, "Command2_1")->click();
    }
    QCOMPARE(session.bMod, 0);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(panel.listView()->currentRowIndex(), 1);
    QCOMPARE(model->cell(1, members::ColQQ), QStringLiteral("无"));

    // 修改 opens the selected member and changes its card in place.
    onNextDialog([](QDialog* d) {
        QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("2002"));
        QCOMPARE(child<QLineEdit>(d, "Text6")->text(), QStringLiteral("无"));
        child<QLineEdit>(d, "Text1")->setText(QStringLiteral("3003"));
        child<QPushButton>(d, "cmdOK")->click();
    });
    child<QPushButton>(&panel, "Command2_2")->click();
    QCOMPARE(session.bMod, -1);
    QCOMPARE(model->cell(1, members::ColCard), QStringLiteral("3003"));
    QCOMPARE(test::count(shop.db(), "会员"), 2);

    // 查询 on a chosen field; the condition stays for the next load.
    panel.list()->chooser()->setCurrentText(QStringLiteral("会员卡号"));
    panel.list()->textBox()->setText(QStringLiteral("300"));
    child<QPushButton>(&panel, "Command2_7")->click();
    QCOMPARE(model->rowCount(), 1);
    panel.LoadHuiYuanGuanLi();
    QCOMPARE(model->rowCount(), 1);

    prompt.answers = {Prompt::Answer::No, Prompt::Answer::Yes};
    child<QPushButton>(&panel, "Command2_3")->click();
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[3003]吗?"));
    QCOMPARE(model->rowCount(), 1);
    child<QPushButton>(&panel, "Command2_3")->click();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(test::count(shop.db(), "会员"), 1);
    for (const char* name : {"Command2_4", "Command2_6"})
        QVERIFY(child<QPushButton>(&panel, name)->isEnabled());
    QCOMPARE(child<QPushButton>(&panel, "Command2_4")->text(), QStringLiteral("Excel 输出"));
}

void TestMembersWidgets::pickerHandsBackTheCard()
{
    TempShop shop;
    for (const char* card : {" 1001 ", "2002"})
        shop.db().insert("会员", {{"会员卡号", card}, {"会员名称", "某"}});
    MemberPicker picker(shop.db());
    QCOMPARE(picker.windowTitle(), QStringLiteral("会员信息"));
    QCOMPARE(picker.list()->chooser()->currentText(), QStringLiteral("会员卡号"));
    QVERIFY(picker.findChild<QLabel*>("Label1")->text().contains(QStringLiteral("双击会员信息行")));
    QCOMPARE(picker.list()->model()->rowCount(), 2);
    picker.list()->textBox()->setText(QStringLiteral("2"));
    picker.list()->runQuery();
    QCOMPARE(picker.list()->model()->rowCount(), 1);

    onNextDialog([](QDialog* d) {
        auto* p = qobject_cast<MemberPicker*>(d);
        p->pickRow(0);
    });
    QCOMPARE(MemberPicker::pick(shop.db(), nullptr), QStringLiteral("1001"));
    onNextDialog([](QDialog* d) { qobject_cast<MemberPicker*>(d)->pickRow(-1); });
    QCOMPARE(MemberPicker::pick(shop.db(), nullptr), QString());
}

void TestMembersWidgets::typeWindowButtons()
{
    TempShop shop;
    ScriptedPrompt prompt;
    MemberTypeWindow w(shop.db(), prompt);
    QCOMPARE(w.windowTitle(), QStringLiteral("会员类型"));
    ListModel* model = w.listView()->listModel();
    QStringList headings;
    for (const ListColumn& c : model->columns())
        if (c.width > 0)
            headings << c.heading;
    QCOMPARE(headings, (QStringList{"编号", "名称", "折扣", "升级积分"}));

    // A refused value keeps the form open with the focus on its box.
    onNextDialog([&prompt](QDialog* d) {
        child<QLineEdit>(d, "Text2")->setText(QStringLiteral("金卡"));
        child<MoneyBox>(d, "Text3")->setText(QStringLiteral("1.5"));
        child<QLineEdit>(d, "Text4")->setText(QStringLiteral("100"));
        child<QPushButton>(d, "cmdSave")->click();
        QCOMPARE(prompt.last(), QStringLiteral("请输入正确的折扣值。"));
        QVERIFY(d->isVisible());
        child<MoneyBox>(d, "Text3")->setText(QStringLiteral("0.9"));
        child<QPushButton>(d, "cmdSave")->click();
    });
    child<QPushButton>(&w, "Command15_0")->click();
    QCOMPARE(w.bMod, 0);
    QCOMPARE(model->rowAt(0).mid(0, 4), (QStringList{"HYLB0001", "金卡", "0.90", "100"}));

    onNextDialog([](QDialog* d) {
        QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("HYLB0001"));
        child<QLineEdit>(d, "Text4")->setText(QStringLiteral("300"));
        child<QPushButton>(d, "cmdSave")->click();
    });
    child<QPushButton>(&w, "Command15_1")->click();
    QCOMPARE(w.bMod, -1);
    QCOMPARE(model->cell(0, memberTypes::ColPoints), QStringLiteral("300"));
    QCOMPARE(prompt.last(), QStringLiteral("修改成功。"));

    prompt.answers = {Prompt::Answer::Yes};
    child<QPushButton>(&w, "Command15_2")->click();
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[HYLB0001]吗?"));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(test::count(shop.db(), "会员类别"), 0);
}

void TestMembersWidgets::mainWindowReachesTheMemberScreens()
{
    TempShop shop;
    Database& db = shop.db();
    ScriptedPrompt prompt;
    QVERIFY(FirstAdmin::create(db, prompt, "老板", "boss", "boss"));
    db.insert("会员", {{"会员卡号", "1001"}, {"会员名称", "张三"}});
    Session session;
    session.loginName = session.currentUser = "老板";
    MainWindow main(db, session, &prompt);
    wireSubsystems(main, db, session);
    main.load();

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
    onNextDialog([&opened](QDialog* d) {
        opened = d->objectName() + u'/' + d->windowTitle();
        d->reject();
    });
    main.runEntry("mnuBaseHYType");
    QCOMPARE(opened, QStringLiteral("frmGoodHuiYuanType/会员类型"));
    QVERIFY(!prompt.shown.contains("该功能尚未提供。"));
}

QTEST_MAIN(TestMembersWidgets)
#include "tst_members_widgets.moc"
