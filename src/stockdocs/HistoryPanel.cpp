/*
 * Builds the document history panel for one history kind, placing each control under the object
 * name screenOf gives that kind. Opening or 查询 stores the search in the HistoryBrowser, reads
 * header rows a page at a time, and fills the line list from the current header row's number. 添加
 * and 修改 go to the entry screen through the openDocument and mayHandOver callbacks, and re-read
 * the list when openDocument returns true. 删除 goes through the browser and always clears the
 * search before re-reading. The session's document kind is set before each fill and each
 * hand-over.
 */
#include "stockdocs/HistoryPanel.h"

#include "core/Clock.h"
#include "core/ListModel.h"
#include "core/Prompt.h"
#include "core/Session.h"
#include "store/Utf8.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace merxa {

namespace {

QDateEdit* dateBox(const QString& name, const QDate& today, QWidget* parent)
{
    auto* d = new QDateEdit(today, parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace

// Eleven entries, one per history browser; the two settlement kinds have no chooser entry, and
// their text name is that of the party combo box. The lookup dereferences the found entry
// directly, so it must be called only with one of these kinds.
const HistoryScreen& HistoryPanel::screenOf(DocKind kind)
{
    using K = DocKind;
    static const QHash<DocKind, HistoryScreen> screens{
        {K::Purchase,
         {.chooser = s("Combo1_2"), .text = s("Text1_5"), .fromDate = s("DTPicker1_5"), .toDate = s("DTPicker1_6"),
          .headerList = s("ListView1_3"), .lineList = s("ListView1_4"),
          .buttonArray = s("Command3"), .queryButton = s("Command3_7")}},
        {K::PurchaseReturn,
         {.chooser = s("Combo1_9"), .text = s("Text1_10"), .fromDate = s("DTPicker1_8"), .toDate = s("DTPicker1_7"),
          .headerList = s("ListView1_5"), .lineList = s("ListView1_6"),
          .buttonArray = s("Command4"), .queryButton = s("Command4_7")}},
        {K::Delivery,
         {.chooser = s("Combo1_27"), .text = s("Text1_12"), .fromDate = s("DTPicker1_34"), .toDate = s("DTPicker1_33"),
          .headerList = s("ListView1_8"), .lineList = s("ListView1_0"),
          .buttonArray = s("Command6"), .queryButton = s("Command19_13")}},
        {K::Scrap,
         {.chooser = s("Combo1_15"), .text = s("Text1_7"), .fromDate = s("DTPicker1_12"), .toDate = s("DTPicker1_11"),
          .headerList = s("ListView1_16"), .lineList = s("ListView1_17"),
          .buttonArray = s("Command7"), .queryButton = s("Command7_7")}},
        {K::Stocktake,
         {.chooser = s("Combo1_1"), .text = s("Text1_8"), .fromDate = s("DTPicker1_14"), .toDate = s("DTPicker1_13"),
          .headerList = s("ListView1_9"), .lineList = s("ListView1_10"),
          .buttonArray = s("Command8"), .queryButton = s("Command8_7")}},
        {K::Retail,
         {.chooser = s("Combo1_29"), .text = s("Text1_24"), .fromDate = s("DTPicker1_2"), .toDate = s("DTPicker1_1"),
          .headerList = s("ListView1_26"), .lineList = s("ListView1_34"),
          .buttonArray = s("Command21"), .queryButton = s("Command19_8")}},
        {K::RetailReturn,
         {.chooser = s("Combo1_30"), .text = s("Text1_25"), .fromDate = s("DTPicker1_48"), .toDate = s("DTPicker1_47"),
          .headerList = s("ListView1_27"), .lineList = s("ListView1_28"),
          .buttonArray = s("Command22"), .queryButton = s("Command19_9")}},
        {K::Wholesale,
         {.chooser = s("Combo1_28"), .text = s("Text1_13"), .fromDate = s("DTPicker1_46"), .toDate = s("DTPicker1_43"),
          .headerList = s("ListView1_31"), .lineList = s("ListView1_25"),
          .buttonArray = s("Command23"), .queryButton = s("Command19_10")}},
        {K::WholesaleReturn,
         {.chooser = s("Combo1_31"), .text = s("Text1_14"), .fromDate = s("DTPicker1_50"), .toDate = s("DTPicker1_49"),
          .headerList = s("ListView1_29"), .lineList = s("ListView1_30"),
          .buttonArray = s("Command24"), .queryButton = s("Command19_11")}},
        {K::Payment,
         {.text = s("Combo1_8"), .fromDate = s("DTPicker1_15"), .toDate = s("DTPicker1_16"),
          .headerList = s("ListView1_37"), .lineList = s("ListView1_38"),
          .buttonArray = s("Command28"), .queryButton = s("Command28_7")}},
        {K::Receipt,
         {.text = s("Combo1_10"), .fromDate = s("DTPicker1_17"), .toDate = s("DTPicker1_18"),
          .headerList = s("ListView1_39"), .lineList = s("ListView1_40"),
          .buttonArray = s("Command29"), .queryButton = s("Command29_7")}},
    };
    return *screens.find(kind);
}

// m_browser is built first from db and def, and def() later reads the definition back from it, so
// def stays reachable for the panel's whole life.
HistoryPanel::HistoryPanel(const history::HistoryKindDef& def, Database& db, Session& session, Prompt& prompt,
                           ListOutputs outputs, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_browser(db, def)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_outputs(std::move(outputs))
{
    // The object name carries the kind's panel number, so each of the eleven panels gets its own
    // name.
    setObjectName(QStringLiteral("HistoryPanel%1").arg(def.panel));
    const HistoryScreen& names = screenOf(def.id);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    // The search line: the field and text (or the party box), the dates.
    auto* query = new QHBoxLayout;
    // Exactly one of the two search forms is built: without a party table, a field chooser plus a
    // text line; with one, an editable party box. So m_text is null exactly when m_party is set,
    // which runQuery relies on.
    if (def.partyTable.isEmpty()) {
        m_chooser = new QComboBox(this);
        m_chooser->setObjectName(names.chooser);
        for (const history::SearchItem& i : def.searchItems)
            m_chooser->addItem(i.caption);
        // The first search item starts chosen, so a query run before any choice still names an
        // item the browser has.
        m_chooser->setCurrentIndex(0);
        m_text = new QLineEdit(this);
        m_text->setObjectName(names.text);
        query->addWidget(new QLabel(QStringLiteral("查询条件"), this));
        query->addWidget(m_chooser);
        query->addWidget(m_text, 1);
        connect(m_text, &QLineEdit::returnPressed, this, &HistoryPanel::runQuery);
    } else {
        m_party = new QComboBox(this);
        m_party->setObjectName(names.text);
        m_party->setEditable(true);
        m_party->setMinimumWidth(220);
        // NoInsert keeps typed text out of the item list, so a search does not add a fake party
        // name to the box.
        m_party->setInsertPolicy(QComboBox::NoInsert);
        // The label shows the party table's name itself (供应商 or 客户).
        query->addWidget(new QLabel(def.partyTable, this));
        query->addWidget(m_party);
        query->addStretch(1);
        connect(m_party->lineEdit(), &QLineEdit::returnPressed, this, &HistoryPanel::runQuery);
    }
    // Both dates start at the clock's today, so the first 查询 covers one day until the user widens
    // the range.
    const QDate today = clock.today();
    m_from = dateBox(names.fromDate, today, this);
    m_to = dateBox(names.toDate, today, this);
    query->addWidget(new QLabel(QStringLiteral("从"), this));
    query->addWidget(m_from);
    query->addWidget(new QLabel(QStringLiteral("到"), this));
    query->addWidget(m_to);
    auto* find = makeButton(names.queryButton, QStringLiteral("查询"));
    query->addWidget(find);
    connect(find, &QPushButton::clicked, this, &HistoryPanel::runQuery);
    lay->addLayout(query);

    // The header list above the lines of the selected document.
    m_headers = new ListModel(this);
    m_headers->setColumns(def.headerColumns);
    m_headerView = new ListView(this);
    m_headerView->setObjectName(names.headerList);
    // Single selection gives at most one selected header, which selectedNumber relies on to name
    // one document.
    m_headerView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_headerView->setListModel(m_headers);
    m_lines = new ListModel(this);
    m_lines->setColumns(def.lineColumns);
    m_lineView = new ListView(this);
    m_lineView->setObjectName(names.lineList);
    m_lineView->setListModel(m_lines);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_headerView);
    split->addWidget(m_lineView);
    // Headers get three parts of the height to the lines' two. Neither pane can be collapsed away.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    lay->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    // Button object names are the kind's array name with the index, such as Command3_1. Index 5 is
    // never made, so the names are _1, _2, _3, _4 and _6.
    auto button = [&](int index, const QString& caption) {
        auto* b = makeButton(QStringLiteral("%1_%2").arg(names.buttonArray).arg(index), caption);
        buttons->addWidget(b);
        return b;
    };
    connect(button(1, QStringLiteral("添加")), &QPushButton::clicked, this, &HistoryPanel::add);
    connect(button(2, QStringLiteral("修改")), &QPushButton::clicked, this, &HistoryPanel::modify);
    connect(button(3, QStringLiteral("删除")), &QPushButton::clicked, this, &HistoryPanel::remove);
    // Export and print do nothing when the wiring left their output callbacks unset.
    connect(button(4, QStringLiteral("Excel 输出")), &QPushButton::clicked, this, [this] {
        if (m_outputs.exportList)
            m_outputs.exportList(this, m_headerView);
    });
    connect(button(6, QStringLiteral("打印")), &QPushButton::clicked, this, [this] {
        if (m_outputs.printList)
            m_outputs.printList(this, m_headerView, this->def().printTitle);
    });
    buttons->addStretch();
    lay->addLayout(buttons);

    // Moving the current header row refills the line list. A row that leaves the model gives -1,
    // which clears the lines.
    connect(m_headerView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showLines(current.isValid() ? current.row() : -1); });
    // Double-click or Enter on a header row acts as 修改.
    connect(m_headerView, &ListView::rowActivated, this, [this](int) { modify(); });
}

QPushButton* HistoryPanel::makeButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // autoDefault off keeps Enter, which already runs the query through returnPressed, from also
    // pressing a button if the panel sits inside a dialog.
    b->setAutoDefault(false);
    return b;
}

void HistoryPanel::load()
{
    if (def().setsDocumentKind)
        m_session.setDocumentKind(def().kind);
    // The party names are read again on each fill, so newly added parties appear. The typed text
    // is saved first and put back after clear() has emptied the box.
    if (m_party) {
        const QString typed = m_party->currentText();
        QStringList names;
        guarded(this, [&] { names = history::partyChoices(m_db, def()); });
        m_party->clear();
        m_party->addItems(names);
        m_party->setCurrentText(typed);
    }
    // The old lines are cleared before the headers are re-read, so no lines stay on screen for a
    // header that may be gone.
    m_lines->clear();
    guarded(this, [&] { m_headers->setSource(m_browser.headers(), 500); });
    // If selecting the first row moves the current row, the currentRowChanged connection fills its
    // lines. An empty result leaves the lines cleared.
    if (m_headers->rowCount() > 0)
        m_headerView->selectFirstRow();
}

void HistoryPanel::runQuery()
{
    // A settlement history has no chooser, so the item is empty and the text comes from the party
    // box.
    const QString item = m_chooser ? m_chooser->currentText() : QString();
    const QString text = m_text ? m_text->text() : m_party->currentText();
    m_browser.setCondition(item, text, m_from->date(), m_to->date());
    load();
}

void HistoryPanel::showLines(int row)
{
    if (row < 0 || row >= m_headers->rowCount()) {
        m_lines->clear();
        return;
    }
    // The document number is read from header column kNumberColumn (0); the lines list then starts
    // with its first row selected.
    guarded(this, [&] { m_lines->setRows(m_browser.lines(m_headers->cell(row, history::kNumberColumn))); });
    m_lineView->selectFirstRow();
}

QString HistoryPanel::selectedNumber() const
{
    const int row = m_headerView->currentRowIndex();
    // A current row can exist without being selected, so both are checked before a number is
    // returned.
    if (row < 0 || !m_headerView->selectionModel()->isRowSelected(row, {}))
        return {};
    return m_headers->cell(row, history::kNumberColumn).trimmed();
}

void HistoryPanel::add()
{
    handOver(QString());
}

void HistoryPanel::modify()
{
    // With no documents listed, 修改 does nothing and asks nothing.
    if (m_headers->rowCount() == 0)
        return;
    // The document handed over is the selected row's, read by its number,
    // lines and all; without a selected row nothing is handed over.
    const QString number = selectedNumber();
    if (number.isEmpty()) {
        m_prompt.message(QStringLiteral("请先选择要修改的单据。"));
        return;
    }
    handOver(number);
}

void HistoryPanel::handOver(const QString& number)
{
    // An unset mayHandOver lets every hand-over go. When it refuses, it has already told the user
    // why.
    if (mayHandOver && !mayHandOver())
        return;
    // Without an entry screen wired in, the user is told, by the kind's print title, that adding
    // or changing is not yet possible.
    if (!openDocument) {
        m_prompt.message(QStringLiteral("%1的录入画面尚未接入，暂时不能添加或修改。").arg(def().printTitle));
        return;
    }
    // The document kind is set again here, so the entry screen opens under this panel's kind
    // whatever the session held since load.
    if (def().setsDocumentKind)
        m_session.setDocumentKind(def().kind);
    bool refill = false;
    // openDocument gets an empty number for 添加 and the selected number for 修改. Its answer decides
    // whether the list is read again.
    guarded(this, [&] { refill = openDocument(number); });
    if (refill)
        load();
}

void HistoryPanel::remove()
{
    if (m_headers->rowCount() == 0)
        return;
    // The number is empty when no row is selected; it is passed to the browser's remove as it is.
    const QString number = selectedNumber();
    guarded(this, [&] { m_browser.remove(number, m_prompt, m_session.currentUser); });
    // Whatever was answered, the search is reset and every document listed.
    m_browser.clearCondition();
    load();
}

} // namespace merxa
