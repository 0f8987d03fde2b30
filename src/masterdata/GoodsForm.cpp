/*
 * Builds the goods dialog, fills its drop-downs from the master tables and, in modify mode, fills
 * its fields from the chosen list line. save gathers the fields into a goods::Record, checks it,
 * copies a newly chosen picture into the picture folder and stores the row, closing the dialog
 * only when every step passes. The picture is tracked in three fields: m_loadedPicture as opened,
 * m_pictureName as shown, and m_pictureSource only while a new file waits to be copied. Each "..."
 * button opens a list editor, and when that reports an addition, the drop-down is refilled and its
 * last entry chosen.
 */
#include "masterdata/GoodsForm.h"

#include "masterdata/CategoryTree.h"
#include "masterdata/CategoryWindow.h"
#include "masterdata/MoreButton.h"
#include "masterdata/PictureBox.h"
#include "store/Database.h"
#include "ui/EnterChain.h"
#include "ui/ErrorReport.h"
#include "masterdata/Goods.h"
#include "masterdata/MasterListScreens.h"
#include "store/Format.h"
#include "store/SettingsStore.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

namespace {
QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox* dropDown(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Editable with NoInsert: typed text stays as the edit text without joining the list, and save
    // reads it through currentText().
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A money box: every change shows the value formatted "0.00".
QLineEdit* moneyBox(const QString& name, QWidget* parent)
{
    auto* e = new MoneyBox(parent);
    e->setObjectName(name);
    // A new goods row starts every amount at "0.00"; modify mode overwrites it with the stored
    // text.
    e->setText(QStringLiteral("0.00"));
    return e;
}
} // namespace

GoodsForm::GoodsForm(Database& db, Prompt& prompt, FileChooser& files, FormMode mode, const ListRow* line,
                     QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
    , m_files(files)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmGoods1"));
    // The default opener; since openCategoryWindow is a public member read when the button is
    // clicked, a replacement set after construction is the one used.
    openCategoryWindow = [this] { return CategoryWindow::open(m_db, m_prompt, this); };
    setWindowTitle(QStringLiteral("商品信息"));

    m_code = lineEdit(QStringLiteral("Text1"), this);
    m_name = lineEdit(QStringLiteral("Text2"), this);
    m_spec = lineEdit(QStringLiteral("Text3"), this);
    m_unit = dropDown(QStringLiteral("Text4"), this);
    m_category = dropDown(QStringLiteral("Text5"), this);
    m_brand = dropDown(QStringLiteral("Text8"), this);
    m_expiry = new QDateEdit(this);
    m_expiry->setObjectName(QStringLiteral("DTPicker1"));
    m_expiry->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_expiry->setCalendarPopup(true);
    m_retail = moneyBox(QStringLiteral("Text10"), this);
    m_wholesale = moneyBox(QStringLiteral("Text11"), this);
    m_upper = moneyBox(QStringLiteral("Text12"), this);
    m_lower = moneyBox(QStringLiteral("Text13"), this);
    m_supplier = dropDown(QStringLiteral("Text14"), this);
    m_remark = lineEdit(QStringLiteral("Text15"), this);
    m_picture = new PictureBox(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFixedSize(200, 200);
    auto* load = new QPushButton(QStringLiteral("载入图片..."), this);
    load->setObjectName(QStringLiteral("Command1"));
    // Without autoDefault, focus on this button does not make Enter press it; Enter is left to the
    // EnterChain and m_save.
    load->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Same as the load button: Enter must never cancel the form.
    m_cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a label in column 0, the field in column 1 and an optional "..." button in column 2,
    // then moves to the next grid row, so the call order below is the on-screen order.
    auto add = [&](const char* label, QWidget* field, QPushButton* more = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row, 1);
        if (more)
            grid->addWidget(more, row, 2);
        ++row;
    };
    auto* moreUnit = makeMoreButton(QStringLiteral("Command3"), this);
    auto* moreCategory = makeMoreButton(QStringLiteral("Command4"), this);
    auto* moreBrand = makeMoreButton(QStringLiteral("Command7"), this);
    auto* moreSupplier = makeMoreButton(QStringLiteral("Command9"), this);
    add("商品编号", m_code);
    add("商品名称", m_name);
    add("规    格", m_spec);
    add("单    位", m_unit, moreUnit);
    add("类    别", m_category, moreCategory);
    add("品    牌", m_brand, moreBrand);
    add("过期日期", m_expiry);
    add("零 售 价", m_retail);
    add("批 发 价", m_wholesale);
    add("库存上限", m_upper);
    add("库存下限", m_lower);
    add("供 应 商", m_supplier, moreSupplier);
    add("备    注", m_remark);
    grid->setColumnMinimumWidth(1, 220);

    auto* pictureCol = new QVBoxLayout;
    pictureCol->addWidget(m_picture);
    pictureCol->addWidget(load);
    pictureCol->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addSpacing(12);
    top->addLayout(pictureCol);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(buttons);

    // The chain follows the fields in grid order and ends at m_save.
    new EnterChain({m_code, m_name, m_spec, m_unit, m_category, m_brand, m_expiry, m_retail, m_wholesale, m_upper,
                    m_lower, m_supplier, m_remark},
                   m_save, this);
    connect(load, &QPushButton::clicked, this, &GoodsForm::loadPicture);
    connect(m_save, &QPushButton::clicked, this, &GoodsForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(moreUnit, &QPushButton::clicked, this, &GoodsForm::refillAfterUnit);
    connect(moreCategory, &QPushButton::clicked, this, &GoodsForm::refillAfterCategory);
    connect(moreBrand, &QPushButton::clicked, this, &GoodsForm::refillAfterBrand);
    connect(moreSupplier, &QPushButton::clicked, this, &GoodsForm::refillAfterSupplier);

    // Default for a new row, e.g. opened today it shows the date 1000 days ahead; modify mode
    // replaces it only with a valid stored date.
    m_expiry->setDate(QDate::currentDate().addDays(1000));
    guarded(this, [&] {
        SettingsStore settings(m_db);
        // Without a settings row m_pictureFolder stays empty and picture paths are built from an
        // empty folder.
        if (settings.hasRow())
            m_pictureFolder = settings.value(QStringLiteral("商品图片位置"));
        m_unit->addItems(goods::names(m_db, QStringLiteral("基本计量单位")));
        m_category->addItems(goods::names(m_db, QStringLiteral("商品类别")));
        m_brand->addItems(goods::names(m_db, QStringLiteral("商品品牌")));
        m_supplier->addItems(goods::names(m_db, QStringLiteral("供应商")));
    });
    // Index -1 leaves each box blank, so a new row does not silently take the first unit,
    // category, brand or supplier of the list.
    for (QComboBox* c : {m_unit, m_category, m_brand, m_supplier})
        c->setCurrentIndex(-1);

    // Needs both the mode and a line; Modify with a null line opens as an empty form and
    // m_loadedCode stays empty.
    if (m_mode == FormMode::Modify && line) {
        const goods::Record r = goods::Record::fromRow(*line);
        // check and save receive this code, so they know which stored row is being changed even
        // when the user edits 商品编号.
        m_loadedCode = r.code;
        m_code->setText(r.code);
        m_name->setText(r.name);
        m_spec->setText(r.spec);
        // setEditText shows the stored value even when it is no longer in the drop-down's list.
        m_unit->setEditText(r.unit);
        m_category->setEditText(r.category);
        m_brand->setEditText(r.brand);
        if (r.expiry.isValid())
            m_expiry->setDate(r.expiry);
        m_retail->setText(r.retail);
        m_wholesale->setText(r.wholesale);
        m_upper->setText(r.upper);
        m_lower->setText(r.lower);
        m_supplier->setEditText(r.supplier);
        m_remark->setText(r.remark);
        // m_loadedPicture keeps the name as opened so save can fall back to it when copying a new
        // picture fails.
        m_pictureName = m_loadedPicture = r.picture;
        if (!m_pictureName.isEmpty())
            m_picture->showFile(goods::picturePath(m_pictureFolder, m_pictureName));
    }
    m_code->setFocus();
}

void GoodsForm::loadPicture()
{
    // "打开", *.bmp / *.jpg / *.gif, jpg first.
    const QString path = m_files.openFile(QStringLiteral("打开"), QString(),
                                          QStringLiteral("*.bmp (*.bmp);;*.jpg (*.jpg);;*.gif (*.gif)"),
                                          QStringLiteral("*.jpg (*.jpg)"));
    // An empty path (the dialog cancelled) leaves the shown picture and both picture names
    // untouched.
    if (path.isEmpty())
        return;
    m_picture->clearPicture();
    m_picture->showFile(path);
    // Only the full path is kept until save; no file is copied yet.
    m_pictureSource = path;
    // The row stores just the file name, e.g. "a.jpg" from a path ending in "/a.jpg"; the folder
    // comes from the settings.
    m_pictureName = QFileInfo(path).fileName();
}

void GoodsForm::save()
{
    goods::Record r;
    r.code = m_code->text();
    r.name = m_name->text();
    r.spec = m_spec->text();
    r.unit = m_unit->currentText();
    r.category = m_category->currentText();
    r.brand = m_brand->currentText();
    r.expiry = m_expiry->date();
    r.picture = m_pictureName;
    // Amounts are stored as fmtMoney gives them, not as typed.
    r.retail = fmtMoney(m_retail->text());
    r.wholesale = fmtMoney(m_wholesale->text());
    r.upper = fmtMoney(m_upper->text());
    r.lower = fmtMoney(m_lower->text());
    r.supplier = m_supplier->currentText();
    r.remark = m_remark->text();

    // Stays None when guarded fails before check runs; the ok test below returns before bad is
    // read.
    goods::Field bad = goods::Field::None;
    const bool ok = guarded(this, [&] {
        bad = goods::check(m_db, m_prompt, r, m_loadedCode);
        // A refused field stops here, so no picture is copied for a row that is not saved.
        if (bad != goods::Field::None)
            return;
        if (!m_pictureSource.isEmpty()) {
            // The name the copy was stored under (another goods' picture of
            // the same name is never replaced); the picture held before
            // when the copy failed.
            const QString stored = goods::copyPicture(m_prompt, m_pictureSource, m_pictureFolder);
            r.picture = stored.isEmpty() ? m_loadedPicture : stored;
        }
        // save may also name a bad field, which is handled like a refusal from check.
        bad = goods::save(m_db, m_prompt, r, m_loadedCode);
    });
    // A failed step leaves the dialog open with every field as entered.
    if (!ok)
        return;
    if (bad == goods::Field::Code) {
        m_code->setFocus();
        // Selecting the whole code lets the user type a new one straight over it.
        m_code->selectAll();
        return;
    }
    if (bad == goods::Field::Name) {
        m_name->setFocus();
        return;
    }
    // The picture is copied now; clearing the source keeps a later save from copying it again.
    m_pictureSource.clear();
    m_pictureName = r.picture;
    // savedLine() returns this after the dialog is accepted.
    m_saved = r.toRow();
    accept();
}

void GoodsForm::refillAfter(const std::function<bool()>& openEditor, QComboBox* box,
                            const std::function<QStringList()>& names)
{
    // After a save the drop-down offers the new entry (the last one);
    // nothing added keeps the choice as it was.
    if (!openEditor())
        return;
    // The refill runs under guarded, so a failing read reports the error without closing the form.
    guarded(this, [&] { refillSelectLast(box, names()); });
}

void GoodsForm::refillAfterUnit()
{
    refillAfterAdding(MasterList::Units, m_unit, QStringLiteral("基本计量单位"));
}

void GoodsForm::refillAfterCategory()
{
    // Category uses openCategoryWindow instead of addMasterRecord; it is passed at click time, so
    // a replaced opener is honoured.
    refillAfter(openCategoryWindow, m_category,
                [this] { return goods::names(m_db, QStringLiteral("商品类别")); });
}

void GoodsForm::refillAfterBrand()
{
    refillAfterAdding(MasterList::Brands, m_brand, QStringLiteral("商品品牌"));
}

void GoodsForm::refillAfterSupplier()
{
    refillAfterAdding(MasterList::Suppliers, m_supplier, QStringLiteral("供应商"));
}

void GoodsForm::refillAfterAdding(MasterList list, QComboBox* box, const QString& table)
{
    // The opener captures list by reference, which works because refillAfter calls it before this
    // function returns; table is copied into the names lambda.
    refillAfter([&] { return addMasterRecord(list, m_db, m_prompt, this); }, box,
                [this, table] { return goods::names(m_db, table); });
}

} // namespace merxa
