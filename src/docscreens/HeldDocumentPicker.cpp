/*
 * Derives the held-document pickers from the screen table and runs the picker dialog.
 * HeldPickers::all makes one row for each screen that names a heldPicker, and forKind finds a row
 * the same way DocumentScreens::forKind does. The dialog lists whatever HeldSource::numbers
 * returns, hands the chosen number back through sNum on accept, and deletes only through
 * HeldSource::remove. A row leaves the list only when remove reports success.
 */
#include "docscreens/HeldDocumentPicker.h"

#include "core/ListModel.h"
#include "docscreens/DialogControls.h"
#include "docscreens/DocumentScreenBase.h"
#include "docscreens/KindRows.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

namespace HeldPickers {

const QList<HeldPickerKind>& all()
{
    // Every screen whose documents can be held has its picker; the tables
    // are its kinds' (the registry's).
    static const QList<HeldPickerKind> list = [] {
        QList<HeldPickerKind> rows;
        for (const ScreenDef& d : DocumentScreens::all()) {
            if (d.heldPicker.isEmpty())
                continue;
            const DocumentKindDef& k = DocumentKinds::byId(d.kinds.first());
            rows.append({.objectName = d.heldPicker, .kinds = d.kinds, .headerTable = k.headerTable,
                         .lineTable = k.lineTable});
        }
        return rows;
    }();
    return list;
}

const HeldPickerKind& forKind(DocKind kind)
{
    return rowServing(all(), kind, "no held-document picker for this kind");
}

const HeldPickerKind& forKind(const QString& documentKind)
{
    return rowServing(all(), documentKind, "no held-document picker for this kind");
}

} // namespace HeldPickers

// The list is read as soon as the dialog is built. Return, F4 and Escape press the three buttons
// through DialogKeys.
HeldDocumentPicker::HeldDocumentPicker(const HeldPickerKind& kind, HeldSource source, QWidget* parent)
    : QDialog(parent)
    , m_source(std::move(source))
    , m_model(new ListModel(this))
{
    setObjectName(kind.objectName);
    setWindowTitle(QStringLiteral("单据选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // fill leaves the second column empty in every row.
    m_model->setColumns({{QStringLiteral("单据编号"), 200}, {QStringLiteral("供应商"), 160}});
    m_view = new ListView(this);
    m_view->setObjectName(QStringLiteral("ListView1"));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setListModel(m_model);

    auto* choose = new QPushButton(QStringLiteral("选择 Enter"), this);
    choose->setObjectName(QStringLiteral("Command1"));
    auto* remove = new QPushButton(QStringLiteral("删除 F4"), this);
    remove->setObjectName(QStringLiteral("Command2"));
    auto* close = new QPushButton(QStringLiteral("关闭 ESC"), this);
    close->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {choose, remove, close}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    connect(choose, &QPushButton::clicked, this, &HeldDocumentPicker::choose);
    connect(remove, &QPushButton::clicked, this, &HeldDocumentPicker::deleteSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &QAbstractItemView::doubleClicked, this, &HeldDocumentPicker::choose);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(remove);
    buttons->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);
    resize(440, 360);

    new DialogKeys(this, {{Qt::Key_Return, choose}, {Qt::Key_F4, remove}, {Qt::Key_Escape, close}});
    fill();
    m_view->setFocus();
}

// If the source fails, guarded catches the error and the list stays empty; a source with no
// numbers function also gives an empty list. Numbers are trimmed before they are shown, so sNum
// holds the trimmed text.
void HeldDocumentPicker::fill()
{
    QVector<ListRow> rows;
    guarded(this, [&] {
        if (m_source.numbers)
            for (const QString& n : m_source.numbers())
                rows.append({n.trimmed(), QString()});
    });
    m_model->setRows(rows);
    m_view->selectFirstRow();
}

// Without a valid current row nothing happens and the dialog stays open.
void HeldDocumentPicker::choose()
{
    const int row = m_view->currentRowIndex();
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_sNum = m_model->cell(row, 0);
    accept();
}

// The row stays when remove is missing, throws or returns false. After a removal the same index is
// selected, or the new last row, e.g. removing row 2 of 3 selects row 1.
void HeldDocumentPicker::deleteSelected()
{
    const int row = m_view->currentRowIndex();
    if (row < 0 || row >= m_model->rowCount())
        return;
    bool removed = false;
    guarded(this, [&] { removed = m_source.remove && m_source.remove(m_model->cell(row, 0)); });
    if (!removed)
        return;
    m_model->removeRowAt(row);
    m_view->selectRow(qMin(row, m_model->rowCount() - 1));
}

} // namespace merxa
