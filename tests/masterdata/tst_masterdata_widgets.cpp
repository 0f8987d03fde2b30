/*
 * Drives the master-data screens through their widgets against a throwaway database from TempShop,
 * with one test slot per behaviour. Each test builds its screen with a ScriptedPrompt, whose shown
 * list the test reads and whose answers queue it fills, and, where files are needed, a
 * ScriptedFileChooser. It then finds child widgets by object name, clicks or types into them, and
 * checks prompts, focus, list models and database rows. The tests cover the goods form, goods
 * panel, category window, goods picker, the generic record forms and panels, and the brand window.
 * A last test checks that the file dialog and the date editor show Chinese texts after
 * installQtChinese.
 */
#include "shell/Application.h"
#include "masterdata/CategoryWindow.h"
#include "masterdata/PictureBox.h"
#include "store/Database.h"
#include "masterdata/GoodsBrowser.h"
#include "masterdata/GoodsForm.h"
#include "masterdata/GoodsPanel.h"
#include "masterdata/GoodsPicker.h"
#include "masterdata/MasterListScreens.h"
#include "store/SettingsStore.h"
#include "support/FindChild.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/RecordForm.h"
#include "ui/RecordPanel.h"
#include "core/FileChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QFileDialog>
#include <QRegularExpression>
#include <QGridLayout>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>


using namespace merxa;
using merxa::test::child;
using merxa::test::TempShop;

namespace {
// Answers every file dialog with no file.
test::ScriptedFileChooser noFiles;

// Sends a Return key press to the widget, the way a user steps through the forms. Callers pass the
// widget that currently has focus, so the key reaches whatever handles it.
void enter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Inserts a minimal 商品信息 row whose name is 名 plus the code, so code A1 gets 名A1. Category and
// picture are stored as given, and an omitted picture is a null QString.
void addGoods(Database& db, const QString& code, const QString& category, const QString& picture = QString())
{
    db.insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), code},
                                          {QStringLiteral("商品名称"), QStringLiteral("名") + code},
                                          {QStringLiteral("商品类别"), category},
                                          {QStringLiteral("商品图片"), picture}});
}

// Records what the picker hands over. setGoodsCode stores the code in field, and goodsCodeEntered
// appends the current field to entered, so three activations leave three entries.
class Caller : public GoodsPickTarget {
public:
    QString field;
    QStringList entered;
    void setGoodsCode(const QString& code) override { field = code; }
    void goodsCodeEntered() override { entered << field; }
};

} // namespace

// QtTest runs each private slot as a separate test; a _data slot feeds its rows to the slot of the
// same name without the suffix.
class TestMasterdataWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goodsFormEnterOrderAndDefaults();
    void goodsFormSavesWithPicture();
    void goodsFormCategoryButtonKeepsTheChoice();
    void goodsPanelQueryFilterAndDelete();
    void goodsPanelLabelsOfTheSelectedGoods();
    void categoryWindowButtonsAndRename();
    void pickerHandsOverAndStaysOpen();
    void partnerFormRequiredFieldTakesFocus();
    void partnerFormsShowTheirLabels_data();
    void partnerFormsShowTheirLabels();
    void recordPanelEditsTheLineShown();
    void attributeWindowAsBefore();
    void pictureDialogSpeaksChinese();
};

// The Add form opens with an expiry date 1000 days from today and 全部商品 as the first category
// entry. Return walks the fields in the order listed below, but stays on an empty 商品编号.
void TestMasterdataWidgets::goodsFormEnterOrderAndDefaults()
{
    TempShop shop;
    test::ScriptedPrompt prompt;
    GoodsForm form(shop.db(), prompt, noFiles, FormMode::Add, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("商品信息"));
    QCOMPARE(child<QDateEdit>(&form, "DTPicker1")->date(), QDate::currentDate().addDays(1000));
    QCOMPARE(child<QComboBox>(&form, "Text5")->itemText(0), QStringLiteral("全部商品"));

    // Expected Return order, ending at the save button. The loop fills each empty line edit with x
    // and each combo with y, so that no field keeps focus for being empty.
    const char* order[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text8", "DTPicker1",
                           "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "cmdSave"};
    auto* code = child<QLineEdit>(&form, "Text1");
    code->setFocus();
    enter(code); // empty: stays
    QCOMPARE(QApplication::focusWidget(), code);
    // Stops before the last entry. At each step the named widget, or a child of it such as a
    // combo's line edit, must hold focus before Return is sent to the focused widget.
    for (int i = 0; i + 1 < int(std::size(order)); ++i) {
        QWidget* w = child<QWidget>(&form, order[i]);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text().isEmpty())
            e->setText(QStringLiteral("x"));
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(QStringLiteral("y"));
        QVERIFY2(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()), order[i]);
        enter(QApplication::focusWidget());
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdSave"));
    QCOMPARE(child<QLineEdit>(&form, "Text10")->text(), QStringLiteral("0.00")); // "x" normalised
}

// A save with every field empty prompts and refocuses Text1. With a code, a name, price 3.5 and a
// picture chosen through Command1, the form accepts, normalises the price to 3.50, copies the
// picture into the configured folder and stores only its file name.
void TestMasterdataWidgets::goodsFormSavesWithPicture()
{
    TempShop shop;
    QTemporaryDir pictures, source;
    // The picture folder setting here ends with a slash; the picker test gives one without a
    // slash.
    SettingsStore(shop.db()).update({{QStringLiteral("商品图片位置"), pictures.path() + u'/'}});
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    QVERIFY(img.save(source.filePath(QStringLiteral("茶.jpg"))));
    // Queues one file name for the next open dialog; files.opened records the caption and filter
    // each dialog asked with.
    test::ScriptedFileChooser files;
    files.names << source.filePath(QStringLiteral("茶.jpg"));

    test::ScriptedPrompt prompt;
    GoodsForm form(shop.db(), prompt, files, FormMode::Add, nullptr);
    form.show();
    child<QPushButton>(&form, "cmdSave")->click();
    // The first save shows exactly one message and leaves focus on the code field.
    QCOMPARE(prompt.shown, QStringList{"请输入商品编号。"});
    QCOMPARE(form.focusWidget(), child<QWidget>(&form, "Text1"));

    child<QLineEdit>(&form, "Text1")->setText(QStringLiteral("6901"));
    child<QLineEdit>(&form, "Text2")->setText(QStringLiteral("绿茶"));
    child<QLineEdit>(&form, "Text10")->setText(QStringLiteral("3.5"));
    child<QPushButton>(&form, "Command1")->click();
    QVERIFY(child<PictureBox>(&form, "Picture1")->hasPicture());
    QCOMPARE(files.opened, QStringList{"打开 *.jpg (*.jpg)"});
    child<QPushButton>(&form, "cmdSave")->click();
    QCOMPARE(prompt.last(), QStringLiteral("新增成功。"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // savedLine is the list row built from the saved record: entry 7 holds the picture name and
    // entry 8 the formatted price.
    QCOMPARE(form.savedLine().at(7), QStringLiteral("茶.jpg"));
    QCOMPARE(form.savedLine().at(8), QStringLiteral("3.50"));
    QVERIFY(QFile::exists(pictures.filePath(QStringLiteral("茶.jpg"))));
    QCOMPARE(shop.db().scalar("SELECT 商品图片 FROM 商品信息 WHERE 商品编号='6901'").toString(), QStringLiteral("茶.jpg"));
    // Empty optional texts are stored as '', never NULL.
    QCOMPARE(shop.db().scalar("SELECT COUNT(*) FROM 商品信息 WHERE 商品规格 IS NULL OR 备注 IS NULL OR 供应商 IS NULL")
                 .toInt(),
             0);

    // A second goods whose picture has the same file name keeps the first
    // goods' picture and stores its own under a free name.
    img.fill(Qt::blue);
    // A second source folder holds a different, blue image under the same file name 茶.jpg.
    QVERIFY(QDir(source.path()).mkdir(QStringLiteral("other")));
    QVERIFY(img.save(source.filePath(QStringLiteral("other/茶.jpg"))));
    // Queued for the second form's picture dialog.
    files.names << source.filePath(QStringLiteral("other/茶.jpg"));
    GoodsForm second(shop.db(), prompt, files, FormMode::Add, nullptr);
    child<QLineEdit>(&second, "Text1")->setText(QStringLiteral("6902"));
    child<QLineEdit>(&second, "Text2")->setText(QStringLiteral("红茶"));
    child<QPushButton>(&second, "Command1")->click();
    child<QPushButton>(&second, "cmdSave")->click();
    QCOMPARE(second.result(), int(QDialog::Accepted));
    // The clash is resolved by adding _1 before the extension: 茶.jpg is taken, so the new file
    // becomes 茶_1.jpg.
    QCOMPARE(shop.db().scalar("SELECT 商品图片 FROM 商品信息 WHERE 商品编号='6902'").toString(), QStringLiteral("茶_1.jpg"));
    // Reads a whole file, or returns an empty array when the file cannot be opened, so a missing
    // copy compares unequal to its source.
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Byte equality shows that the first picture was not overwritten and that the second copy is
    // the blue image.
    QCOMPARE(bytes(pictures.filePath(QStringLiteral("茶.jpg"))), bytes(source.filePath(QStringLiteral("茶.jpg"))));
    QCOMPARE(bytes(pictures.filePath(QStringLiteral("茶_1.jpg"))), bytes(source.filePath(QStringLiteral("other/茶.jpg"))));
}

// openCategoryWindow is set to a lambda whose return value tells the form whether a category was
// added. On false the form must keep the current choice; on true it must reload the list and
// select the new category.
void TestMasterdataWidgets::goodsFormCategoryButtonKeepsTheChoice()
{
    TempShop shop;
    Database& db = shop.db();
    // Adds two categories under key 1_, so the combo offers 饮料 before the button is pressed.
    db.exec("INSERT INTO 商品类别 (\"key\",parent,text,image,selectedimage) VALUES ('2_','1_','饮料',3,1), ('3_','1_','食品',3,1)");
    test::ScriptedPrompt prompt;
    GoodsForm form(db, prompt, noFiles, FormMode::Add, nullptr);
    auto* category = child<QComboBox>(&form, "Text5");
    category->setCurrentText(QStringLiteral("饮料"));
    bool adds = false;
    form.openCategoryWindow = [&] {
        if (adds)
            db.exec("INSERT INTO 商品类别 (\"key\",parent,text,image,selectedimage) VALUES ('4_','1_','日用品',3,1)");
        return adds;
    };
    child<QPushButton>(&form, "Command4")->click(); // closed without adding
    QCOMPARE(category->currentText(), QStringLiteral("饮料"));
    adds = true;
    child<QPushButton>(&form, "Command4")->click(); // the new category is chosen
    QCOMPARE(category->currentText(), QStringLiteral("日用品"));
    QCOMPARE(category->count(), 4);
}

// Replaces the category table with a three-level tree, 全部 > 饮料 > 茶饮料. One goods goes into each of
// 茶饮料 and 饮料, and a third into a category outside the tree.
void TestMasterdataWidgets::goodsPanelQueryFilterAndDelete()
{
    TempShop shop;
    Database& db = shop.db();
    db.exec("DELETE FROM 商品类别");
    db.exec("INSERT INTO 商品类别 (\"key\",parent,text,image,selectedimage) VALUES ('1_','0_','全部',2,1), ('2_','1_','饮料',3,1), ('3_','2_','茶饮料',4,1)");
    addGoods(db, "A1", "茶饮料");
    addGoods(db, "B2", "饮料");
    addGoods(db, "C3", "其他");
    test::ScriptedPrompt prompt;
    GoodsPanel panel(db, prompt, noFiles);
    // LoadFromTable fills the category tree and LoadShangPinXiaoShou the goods list. All three
    // goods show, with the first row current.
    panel.LoadFromTable();
    panel.LoadShangPinXiaoShou();
    ListModel* m = panel.listView()->listModel();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(panel.listView()->currentRowIndex(), 0);

    // A query on 商品名称 for B matches only 名B2, and the panel keeps it as sCon2.
    child<QComboBox>(&panel, "Combo1_14")->setCurrentText(QStringLiteral("商品名称"));
    child<QLineEdit>(&panel, "Text1_1")->setText(QStringLiteral("B"));
    child<QPushButton>(&panel, "Command1_9")->click();
    QCOMPARE(m->rowCount(), 1);
    panel.LoadShangPinXiaoShou(); // the condition stays in force
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(panel.sCon2().field, QStringLiteral("商品名称"));

    QTreeWidget* tree = panel.treeView();
    QCOMPARE(tree->objectName(), QStringLiteral("TreeView1"));
    // The first child of the root is 饮料; the check accepts it either expanded or holding its
    // single subcategory 茶饮料.
    QTreeWidgetItem* drinks = tree->topLevelItem(0)->child(0);
    QVERIFY(drinks->isExpanded() || drinks->childCount() == 1);
    // Emitting itemClicked directly runs the panel's handler without a mouse. Three rows come
    // back, so the tree choice replaces the earlier B condition.
    Q_EMIT tree->itemClicked(drinks, 0);
    QCOMPARE(m->rowCount(), 3); // 饮料: A1, B2; 茶饮料: A1
    QCOMPARE(m->cell(2, 0), QStringLiteral("A1"));

    // One Yes is queued for the delete confirmation. After the tree click, row 1 is B2 by the
    // order noted below.
    prompt.answers = {Prompt::Answer::Yes};
    panel.listView()->selectRow(1);
    child<QPushButton>(&panel, "Command1_3")->click();
    QCOMPARE(prompt.shown, QStringList{"确认删除[B2]吗?"});
    QCOMPARE(m->rowCount(), 2);
    // Delete removes the goods from both the model and the table, so 3 become 2.
    QCOMPARE(test::count(db, "商品信息"), 2);
}

// 打印标签 opens the label dialog with the goods selected in the list, the
// report printer preselected; with none selected it says what to do.
void TestMasterdataWidgets::goodsPanelLabelsOfTheSelectedGoods()
{
    TempShop shop;
    Database& db = shop.db();
    for (const char* code : {"A1", "B2", "C3"})
        addGoods(db, QString::fromUtf8(code), QStringLiteral("饮料"));
    // Every goods gets the same price and unit, so each label row should read code, 瓶, 3.50.
    db.exec("UPDATE 商品信息 SET 零售价=3.5, 商品单位='瓶'");
    test::ScriptedPrompt prompt;
    GoodsPanel panel(db, prompt, noFiles);
    panel.LoadShangPinXiaoShou();
    auto* labels = child<QPushButton>(&panel, "Command1_8");
    QCOMPARE(labels->text(), QStringLiteral("打印标签"));

    // With nothing selected, the button only prompts and no dialog opens.
    panel.listView()->clearSelection();
    labels->click();
    QCOMPARE(prompt.shown, QStringList{"请先在商品列表中选择要打印标签的商品。"});

    // Selects rows 0 and 2, A1 and C3. Row 2 is added with Select|Rows so that row 0 stays
    // selected.
    panel.listView()->selectRow(0);
    panel.listView()->selectionModel()->select(panel.listView()->model()->index(2, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList shown;
    // The label dialog is modal and blocks inside click(), so a zero-delay timer runs within its
    // event loop. The timer reads columns 0, 2 and 3 of each table row, then rejects the dialog so
    // that click() returns.
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        QVERIFY(d && d->objectName() == QStringLiteral("frmLabels"));
        auto* table = child<QTableWidget>(d, "tblLabels");
        for (int r = 0; r < table->rowCount(); ++r)
            shown << table->item(r, 0)->text() + u' ' + table->item(r, 2)->text() + u' ' + table->item(r, 3)->text();
        static_cast<QDialog*>(d)->reject();
    });
    labels->click();
    QCOMPARE(shown, (QStringList{"A1 瓶 3.50", "C3 瓶 3.50"}));
    // Still only the earlier message: opening the dialog with a selection shows no prompt.
    QCOMPARE(prompt.shown.size(), 1);
}

// The panel is loaded first so the test can see that closing the category window refreshes the
// panel's tree.
void TestMasterdataWidgets::categoryWindowButtonsAndRename()
{
    TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    GoodsPanel panel(db, prompt, noFiles);
    panel.LoadFromTable();
    {
        CategoryWindow w(db, prompt);
        w.show();
        auto* tree = child<QTreeWidget>(&w, "TreeView1");
        // ComMod with no current item only asks the user to pick a category and adds nothing.
        child<QPushButton>(&w, "ComMod")->click();
        QCOMPARE(prompt.shown, QStringList{"请先选择一个类别。"});
        QVERIFY(!w.added());

        // On the root item, ComAdd and ComDel are disabled. ComMod then adds a child named 子类别
        // plus its new key 2_ and makes it current; ComAdd afterwards adds a second category, Next
        // 3_.
        tree->setCurrentItem(tree->topLevelItem(0));
        QVERIFY(!child<QPushButton>(&w, "ComAdd")->isEnabled());
        QVERIFY(!child<QPushButton>(&w, "ComDel")->isEnabled());
        child<QPushButton>(&w, "ComMod")->click();
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("子类别 2_"));
        QVERIFY(w.added());
        child<QPushButton>(&w, "ComAdd")->click();
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Next 3_"));

        tree->currentItem()->setText(0, QStringLiteral("全部商品")); // the edit ends with a taken name
        QCOMPARE(prompt.last(), QStringLiteral("该名称与某个已有名称相同，请更改。"));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Next 3_"));
        tree->currentItem()->setText(0, QStringLiteral(" 全部商品 ")); // spaces make no other name
        // Three messages so far: the no-selection one, the first clash and this clash with spaces
        // around the name.
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Next 3_"));
        tree->currentItem()->setText(0, QStringLiteral("日用品")); // saved at once, no further click
        QCOMPARE(db.scalar("SELECT text FROM 商品类别 WHERE key='3_'").toString(), QStringLiteral("日用品"));
        // Rejecting closes the window, and the end of the block then destroys it.
        w.reject();
    }
    // Closing the window reloaded the panel's tree.
    QCOMPARE(panel.treeView()->topLevelItem(0)->childCount(), 2);
    // The root now has 子类别 2_ and 日用品, the renamed 3_.
    QCOMPARE(panel.treeView()->topLevelItem(0)->child(1)->text(0), QStringLiteral("日用品"));
}

// The picture folder is given here without a trailing slash, and the first goods code carries
// spaces.
void TestMasterdataWidgets::pickerHandsOverAndStaysOpen()
{
    TempShop shop;
    Database& db = shop.db();
    QTemporaryDir pictures;
    SettingsStore(db).update({{QStringLiteral("商品图片位置"), pictures.path()}});
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(pictures.filePath(QStringLiteral("a.png"))));
    // The code is stored with surrounding spaces, but the picker hands it over trimmed, as P1.
    addGoods(db, " P1 ", "全部商品", "a.png");
    addGoods(db, "P2", "全部商品");
    Caller caller;
    GoodsPicker picker(db, caller);
    picker.show();
    QCOMPARE(picker.windowTitle(), QStringLiteral("商品选择"));
    ListView* list = child<ListView>(&picker, "ListView1");
    QCOMPARE(list->listModel()->rowCount(), 2);

    // Row 0 names a.png, which exists in the picture folder, so a picture loads. Row 1 has a null
    // picture name and shows none.
    picker.showPicture(0);
    QVERIFY(picker.picture()->hasPicture());
    picker.showPicture(1);
    QVERIFY(!picker.picture()->hasPicture());

    // Each activation hands the code over again, through setGoodsCode and then goodsCodeEntered,
    // without closing the picker.
    for (int i = 0; i < 3; ++i)
        Q_EMIT list->rowActivated(0);
    QCOMPARE(caller.entered, QStringList({"P1", "P1", "P1"}));
    QVERIFY(picker.isVisible());
    child<QPushButton>(&picker, "cmdReturn")->click();
    QVERIFY(!picker.isVisible());
}

// Builds a RecordForm for a master list from its list description and its screen layout. The
// caller owns the returned form, and the tests hold it in a unique_ptr.
RecordForm* masterForm(MasterList list, Database& db, Prompt& prompt, RecordForm::Mode mode, const ListRow& line = {})
{
    return new RecordForm(masterList(list), masterListScreen(list), db, prompt, mode, line);
}

// A new supplier gets the proposed code GYS0001, and Return moves from Text1 to Text2. Saving
// without a phone shows one message, puts focus on Text3 and keeps the form open.
void TestMasterdataWidgets::partnerFormRequiredFieldTakesFocus()
{
    TempShop shop;
    test::ScriptedPrompt prompt;
    std::unique_ptr<RecordForm> form(masterForm(MasterList::Suppliers, shop.db(), prompt, RecordForm::Mode::Add));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->objectName(), QStringLiteral("frmProvider1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("供应商信息"));
    QCOMPARE(child<QLineEdit>(form.get(), "Text1")->text(), QStringLiteral("GYS0001"));
    enter(child<QLineEdit>(form.get(), "Text1"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text2"));
    child<QLineEdit>(form.get(), "Text2")->setText(QStringLiteral("甲"));
    child<QPushButton>(form.get(), "cmdSave")->click();
    QCOMPARE(prompt.shown, QStringList{"请输入电话。"});
    QCOMPARE(form->focusWidget()->objectName(), QStringLiteral("Text3"));
    QVERIFY(form->isVisible());
}

// Each row gives a master list, its window title and the label texts expected down column 0 of the
// form's grid. Suppliers and customers share the same ten labels.
void TestMasterdataWidgets::partnerFormsShowTheirLabels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("labels");
    const QStringList trade = {"编号", "名称", "电话", "传真", "地址", "邮编", "联系人", "开户银行", "账号", "备注"};
    QTest::newRow("supplier") << int(MasterList::Suppliers) << "供应商信息" << trade;
    QTest::newRow("customer") << int(MasterList::Customers) << "客户信息" << trade;
    QTest::newRow("employee") << int(MasterList::Employees) << "员工信息"
                              << QStringList{"编号", "姓名", "性别", "部门", "职 务", "身份证号", "电话", "地址",
                                             "入职日期", "备注"};
    QTest::newRow("brand") << int(MasterList::Brands) << "商品品牌信息" << QStringList{"编号", "名称"};
    QTest::newRow("unit") << int(MasterList::Units) << "基本单位信息" << QStringList{"编号", "名称"};
}

void TestMasterdataWidgets::partnerFormsShowTheirLabels()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, labels);
    TempShop shop;
    test::ScriptedPrompt prompt;
    std::unique_ptr<RecordForm> form(masterForm(MasterList(kind), shop.db(), prompt, RecordForm::Mode::Add));
    QCOMPARE(form->windowTitle(), caption);
    // Reaches the grid through the parent of field 0: the first item of that widget's layout must
    // be a QGridLayout.
    auto* grid = qobject_cast<QGridLayout*>(form->field(0)->parentWidget()->layout()->itemAt(0)->layout());
    QVERIFY(grid);
    QStringList shown;
    // Collects, in row order, only the column-0 cells that hold a QLabel.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()))
            shown << label->text();
    QCOMPARE(shown, labels);
}

// Two customers share the code KH0001 and differ only in name and phone, so each check of which
// row changed goes by the phone.
void TestMasterdataWidgets::recordPanelEditsTheLineShown()
{
    TempShop shop;
    Database& db = shop.db();
    db.insert("客户", {{"编号", "KH0001"}, {"名称", "甲"}, {"电话", "1"}});
    db.insert("客户", {{"编号", "KH0001"}, {"名称", "乙"}, {"电话", "2"}}); // a code twice, from older data
    test::ScriptedPrompt prompt;
    std::unique_ptr<RecordPanel> panel(makeMasterListPanel(MasterList::Customers, db, prompt));
    panel->load();
    ListModel* m = panel->listView()->listModel();
    QCOMPARE(panel->listView()->objectName(), QStringLiteral("ListView1_23"));
    QCOMPARE(m->rowCount(), 2);
    QVERIFY(panel->listView()->isColumnHidden(10)); // the identity column

    // The form opened on the second line changes that row only.
    std::unique_ptr<RecordForm> form(
        masterForm(MasterList::Customers, db, prompt, RecordForm::Mode::Modify, m->rowAt(1)));
    QCOMPARE(child<QLineEdit>(form.get(), "Text2")->text(), QStringLiteral("乙"));
    // Field 9, the 备注 entry in the label order, is a multi-line editor.
    QVERIFY(qobject_cast<QPlainTextEdit*>(form->field(9)));
    child<QLineEdit>(form.get(), "Text2")->setText(QStringLiteral("乙二"));
    child<QLineEdit>(form.get(), "Text5")->setText(QStringLiteral("路"));
    child<QLineEdit>(form.get(), "Text7")->setText(QStringLiteral("王"));
    child<QPushButton>(form.get(), "cmdSave")->click();
    QCOMPARE(prompt.last(), QStringLiteral("修改成功。"));
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // The row with phone 1 keeps 甲 although it has the same code, so the update reached only the
    // row the form was opened on.
    QCOMPARE(db.scalar("SELECT 名称 FROM 客户 WHERE 电话='1'").toString(), QStringLiteral("甲"));
    QCOMPARE(db.scalar("SELECT 名称 FROM 客户 WHERE 电话='2'").toString(), QStringLiteral("乙二"));

    // 删除 asks through the panel's prompt and deletes the line shown.
    panel->listView()->selectRow(1);
    // No, then Yes: the first click is refused and both rows stay, and the second click deletes.
    // mid(1) skips the 修改成功。 message shown earlier.
    prompt.answers = {Prompt::Answer::No, Prompt::Answer::Yes};
    child<QPushButton>(panel.get(), "Command18_3")->click();
    QCOMPARE(m->rowCount(), 2);
    child<QPushButton>(panel.get(), "Command18_3")->click();
    QCOMPARE(prompt.shown.mid(1), QStringList({"确认删除[KH0001]吗?", "确认删除[KH0001]吗?"}));
    QCOMPARE(m->rowCount(), 1);
    // Only 甲 is left, so the delete removed the selected row 1 and not every row with KH0001.
    QCOMPARE(db.scalar("SELECT 名称 FROM 客户").toString(), QStringLiteral("甲"));

    // 查询 keeps its condition for the next load.
    child<QComboBox>(panel.get(), "Combo1_33")->setCurrentText(QStringLiteral("名称"));
    child<QLineEdit>(panel.get(), "Text1_21")->setText(QStringLiteral("丙"));
    child<QPushButton>(panel.get(), "Command18_7")->click();
    // No customer is named 丙, so the list empties and stays empty after load.
    QCOMPARE(m->rowCount(), 0);
    panel->load();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(panel->storedCondition().field, QStringLiteral("名称"));
}

// The brand window lists its one row with row 0 current and has four buttons with the captions
// checked below. It has no query combo, and its exit button closes it with Accepted.
void TestMasterdataWidgets::attributeWindowAsBefore()
{
    TempShop shop;
    Database& db = shop.db();
    db.insert("商品品牌", {{"编号", "PP0001"}, {"名称", "统一"}});
    test::ScriptedPrompt prompt;
    RecordWindow w(masterList(MasterList::Brands), masterListScreen(MasterList::Brands), db, prompt);
    QCOMPARE(w.objectName(), QStringLiteral("frmGoodsPinPai"));
    QCOMPARE(w.windowTitle(), QStringLiteral("商品品牌"));
    ListView* list = child<ListView>(&w, "ListView1_18");
    QCOMPARE(list->listModel()->rowCount(), 1);
    QCOMPARE(list->currentRowIndex(), 0);
    QStringList captions;
    for (const char* name : {"Command13_1", "Command13_2", "Command13_3", "cmdExit"})
        captions << child<QPushButton>(&w, name)->text();
    QCOMPARE(captions, QStringList({"添加", "修改", "删除", "退出"}));
    QVERIFY(!w.findChild<QComboBox*>()); // no query line
    w.show();
    child<QPushButton>(&w, "cmdExit")->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// After installQtChinese, the non-native file dialog's labels and the date editor's month and
// short day names must contain no run of three Latin letters, as an untranslated English caption
// would.
void TestMasterdataWidgets::pictureDialogSpeaksChinese()
{
    QVERIFY(installQtChinese(*qApp));
    QFileDialog dialog(nullptr, QStringLiteral("打开"));
    // The non-native dialog is Qt's own widget, whose label texts come from the installed
    // translations.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Reject})
        texts << dialog.labelText(label);
    QDateEdit expiry; // the calendar of 过期日期
    // monthName(9) is September and dayName(1) is Monday, both in the editor's locale.
    texts << expiry.locale().monthName(9) << expiry.locale().dayName(1, QLocale::ShortFormat);
    for (const QString& text : texts)
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))), qPrintable(text));
}

// QTEST_MAIN creates the QApplication the widgets need and runs every slot; the moc include
// supplies the Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(TestMasterdataWidgets)
#include "tst_masterdata_widgets.moc"
