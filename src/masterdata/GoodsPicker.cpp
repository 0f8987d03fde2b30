/*
 * Dialog wrapping a GoodsBrowser with a picture preview. A click shows the clicked goods' picture.
 * Activating a row hands its trimmed code to the GoodsPickTarget and runs the target's Enter step,
 * leaving the picker open for the next pick. 返回 accepts the dialog, and the constructor loads the
 * list and the tree before the dialog is shown.
 */
#include "masterdata/GoodsPicker.h"

#include "masterdata/PictureBox.h"
#include "store/Database.h"
#include "ui/ErrorReport.h"
#include "masterdata/Goods.h"
#include "masterdata/GoodsBrowser.h"
#include "store/SettingsStore.h"
#include "core/ListModel.h"
#include "ui/ListView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

GoodsPicker::GoodsPicker(Database& db, GoodsPickTarget& target, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_target(target)
{
    setObjectName(QStringLiteral("frmGoodSelection"));
    setWindowTitle(QStringLiteral("商品选择"));
    m_browser = new GoodsBrowser(db,
                                 {QStringLiteral("TreeView1"), QStringLiteral("ListView1"), QStringLiteral("Combo1_2"),
                                  QStringLiteral("Text1_5"), QStringLiteral("cmdQuery")},
                                 this);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("cmdReturn"));
    // Keeps Enter in the query line from pressing 返回 and closing the picker.
    back->setAutoDefault(false);
    m_browser->queryRow()->addWidget(back);
    m_picture = new PictureBox(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFixedSize(180, 180);
    auto* side = new QVBoxLayout;
    side->addWidget(m_picture);
    side->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(m_browser, 1);
    lay->addLayout(side);
    resize(1000, 560);

    ListView* view = m_browser->view();
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(view, &ListView::rowActivated, this, &GoodsPicker::pickRow);
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { showPicture(i.row()); });

    m_browser->reload();
    m_browser->reloadTree();
}

void GoodsPicker::pick(Database& db, Session&, GoodsPickTarget& target, QWidget* parent)
{
    GoodsPicker p(db, target, parent);
    p.exec();
}

void GoodsPicker::showPicture(int row)
{
    m_picture->clearPicture();
    ListModel* m = m_browser->model();
    // The picture is already cleared, so a row out of range leaves the preview blank.
    if (row < 0 || row >= m->rowCount())
        return;
    QString folder;
    // The picture folder is read from the settings on each click.
    guarded(this, [&] { folder = SettingsStore(m_db).value(QStringLiteral("商品图片位置")); });
    const QString path = goods::picturePath(folder, m->cell(row, goods::ColPicture));
    if (!path.isEmpty())
        m_picture->showFile(path);
}

void GoodsPicker::pickRow(int row)
{
    ListModel* m = m_browser->model();
    if (row < 0 || row >= m->rowCount())
        return;
    // The code must be in the field before the Enter step runs on it.
    m_target.setGoodsCode(m->cell(row, goods::ColCode).trimmed());
    m_target.goodsCodeEntered();
}

} // namespace merxa
