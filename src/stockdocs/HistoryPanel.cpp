#include "stockdocs/HistoryPanel.h"

#include "core/Clock.h"
#include "core/ListModel.h"
#include "core/Prompt.h"
#include "core/Session.h"
#include "shell/Rights.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QDateEdit>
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

HistoryPanel::HistoryPanel(const history::HistoryKindDef& def, Database& db, Session& session, Prompt& prompt,
                           ListOutputs outputs, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_browser(db, def)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("HistoryPanel%1").arg(def.panel));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    // The search line: the field and text (or the party box), the dates.
    auto* query = new QHBoxLayout;
    if (def.partyTable.isEmpty()) {
        m_chooser = new QComboBox(this);
        m_chooser->setObjectName(def.chooser);
        for (const history::SearchItem& i : def.searchItems)
            m_chooser->addItem(i.caption);
        m_chooser->setCurrentIndex(0);
        m_text = new QLineEdit(this);
        m_text->setObjectName(def.text);
        query->addWidget(new QLabel(QStringLiteral("查询条件"), this));
        query->addWidget(m_chooser);
        query->addWidget(m_text, 1);
        connect(m_text, &QLineEdit::returnPressed, this, &HistoryPanel::runQuery);
    } else {
        m_party = new QComboBox(this);
        m_party->setObjectName(def.text);
        m_party->setEditable(true);
        m_party->setMinimumWidth(220);
        m_party->setInsertPolicy(QComboBox::NoInsert);
        query->addWidget(new QLabel(def.partyTable, this));
        query->addWidget(m_party);
        query->addStretch(1);
        connect(m_party->lineEdit(), &QLineEdit::returnPressed, this, &HistoryPanel::runQuery);
    }
    const QDate today = clock.today();
    m_from = dateBox(def.fromDate, today, this);
    m_to = dateBox(def.toDate, today, this);
    query->addWidget(new QLabel(QStringLiteral("从"), this));
    query->addWidget(m_from);
    query->addWidget(new QLabel(QStringLiteral("到"), this));
    query->addWidget(m_to);
    auto* find = makeButton(def.queryButton, QStringLiteral("查询"));
    query->addWidget(find);
    connect(find, &QPushButton::clicked, this, &HistoryPanel::runQuery);
    lay->addLayout(query);

    // The header list above the lines of the selected document.
    m_headers = new ListModel(this);
    m_headers->setColumns(def.headerColumns);
    m_headerView = new ListView(this);
    m_headerView->setObjectName(def.headerList);
    m_headerView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_headerView->setListModel(m_headers);
    m_lines = new ListModel(this);
    m_lines->setColumns(def.lineColumns);
    m_lineView = new ListView(this);
    m_lineView->setObjectName(def.lineList);
    m_lineView->setListModel(m_lines);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_headerView);
    split->addWidget(m_lineView);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    lay->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](int index, const QString& caption) {
        auto* b = makeButton(QStringLiteral("%1_%2").arg(def.buttonArray).arg(index), caption);
        buttons->addWidget(b);
        return b;
    };
    connect(button(1, QStringLiteral("添加")), &QPushButton::clicked, this, &HistoryPanel::add);
    connect(button(2, QStringLiteral("修改")), &QPushButton::clicked, this, &HistoryPanel::modify);
    connect(button(3, QStringLiteral("删除")), &QPushButton::clicked, this, &HistoryPanel::remove);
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

    connect(m_headerView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showLines(current.isValid() ? current.row() : -1); });
    connect(m_headerView, &ListView::rowActivated, this, [this](int) { modify(); });
}

QPushButton* HistoryPanel::makeButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void HistoryPanel::load()
{
    if (def().setsDocumentKind)
        m_session.setDocumentKind(def().kind);
    if (m_party) {
        const QString typed = m_party->currentText();
        QStringList names;
        guarded(this, [&] { names = history::partyChoices(m_db, def()); });
        m_party->clear();
        m_party->addItems(names);
        m_party->setCurrentText(typed);
    }
    m_lines->clear();
    guarded(this, [&] { m_headers->setSource(m_browser.headers(), 500); });
    if (m_headers->rowCount() > 0)
        m_headerView->selectFirstRow();
}

void HistoryPanel::runQuery()
{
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
    guarded(this, [&] { m_lines->setRows(m_browser.lines(m_headers->cell(row, history::kNumberColumn))); });
    m_lineView->selectFirstRow();
}

QString HistoryPanel::selectedNumber() const
{
    const int row = m_headerView->currentRowIndex();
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
    // The tills ask the till's own right (前台零售, 零售退货, 配送销售).
    if (!Rights::tillRight(def().kind).isEmpty() && !Rights::checkTill(m_session, m_prompt, def().kind))
        return;
    if (!openDocument) {
        m_prompt.message(QStringLiteral("%1的录入画面尚未接入，暂时不能添加或修改。").arg(def().printTitle));
        return;
    }
    if (def().setsDocumentKind)
        m_session.setDocumentKind(def().kind);
    bool refill = false;
    guarded(this, [&] { refill = openDocument(number); });
    if (refill)
        load();
}

void HistoryPanel::remove()
{
    if (m_headers->rowCount() == 0)
        return;
    const QString number = selectedNumber();
    guarded(this, [&] { m_browser.remove(number, m_prompt); });
    // Whatever was answered, the search is reset and every document listed.
    m_browser.clearCondition();
    load();
}

} // namespace merxa
