/*
 * Builds one report panel and drives its reading. The constructor takes the controls' object names
 * from the kind's row in screenOf, fills the chooser with the report's search items and wires 查询
 * and Return in the text field to runQuery. runQuery stores a condition taken from the controls,
 * then calls load. load sets the session's document kind and hands the model a fetcher over the
 * report's rows. m_condition starts empty, so a load before any query lists every line of the
 * kind, whatever the date boxes show.
 */
#include "reports/ReportPanel.h"

#include "core/Clock.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/QueryRow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

namespace {

QDateEdit* dateBox(const QString& name, const QDate& date, QWidget* parent)
{
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(name);
    // The date shows in the same "yyyy-MM-dd" form that the reports' date columns use.
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

const ReportScreen& ReportPanel::screenOf(DocKind kind)
{
    // Each object name is plain ASCII, so Latin-1 decoding is enough.
    const auto s = [](const char* name) { return QString::fromLatin1(name); };
    using K = DocKind;
    // The table is built once, on the first call, and then shared by every panel.
    static const QHash<DocKind, ReportScreen> screens{
        {K::Purchase,
         {.list = s("ListView1_18"), .chooser = s("Combo2"), .text = s("Text1_16"), .fromDate = s("DTPicker1_19"),
          .toDate = s("DTPicker1_20"), .queryButton = s("Command13_7"), .printButton = s("Command13_6"),
          .exportButton = s("Command13_4")}},
        {K::PurchaseReturn,
         {.list = s("ListView1_19"), .chooser = s("Combo4"), .text = s("Text1_17"), .fromDate = s("DTPicker1_22"),
          .toDate = s("DTPicker1_21"), .queryButton = s("Command14_7"), .printButton = s("Command14_6"),
          .exportButton = s("Command14_4")}},
        {K::Retail,
         {.list = s("ListView1_20"), .chooser = s("Combo5"), .text = s("Text1_18"), .fromDate = s("DTPicker1_24"),
          .toDate = s("DTPicker1_23"), .queryButton = s("Command15_7"), .printButton = s("Command15_6"),
          .exportButton = s("Command15_4")}},
        {K::RetailReturn,
         {.list = s("ListView1_21"), .chooser = s("Combo6"), .text = s("Text1_19"), .fromDate = s("DTPicker1_26"),
          .toDate = s("DTPicker1_25"), .queryButton = s("Command16_7"), .printButton = s("Command16_6"),
          .exportButton = s("Command16_4")}},
        {K::Delivery,
         {.list = s("ListView1_51"), .chooser = s("Combo1_24"), .text = s("Text1_57"), .fromDate = s("DTPicker1_45"),
          .toDate = s("DTPicker1_44"), .queryButton = s("Command15_26"), .printButton = s("Command15_24"),
          .exportButton = s("Command15_25")}},
        {K::Wholesale,
         {.list = s("ListView1_36"), .chooser = s("Combo7"), .text = s("Text1_30"), .fromDate = s("DTPicker1_28"),
          .toDate = s("DTPicker1_27"), .queryButton = s("Command27_7"), .printButton = s("Command27_6"),
          .exportButton = s("Command27_4")}},
        {K::WholesaleReturn,
         {.list = s("ListView1_41"), .chooser = s("Combo9"), .text = s("Text1_31"), .fromDate = s("DTPicker1_30"),
          .toDate = s("DTPicker1_29"), .queryButton = s("Command30_7"), .printButton = s("Command30_6"),
          .exportButton = s("Command30_4")}},
        {K::Scrap,
         {.list = s("ListView1_50"), .chooser = s("Combo1_18"), .text = s("Text1_55"), .fromDate = s("DTPicker1_42"),
          .toDate = s("DTPicker1_41"), .queryButton = s("Command15_18"), .printButton = s("Command15_20"),
          .exportButton = s("Command15_19")}},
        {K::Stocktake,
         {.list = s("ListView1_49"), .chooser = s("Combo1_19"), .text = s("Text1_54"), .fromDate = s("DTPicker1_40"),
          .toDate = s("DTPicker1_39"), .queryButton = s("Command15_15"), .printButton = s("Command15_17"),
          .exportButton = s("Command15_16")}},
    };
    // The kind must be one of the nine keys above, since find's result is dereferenced without a
    // check.
    return *screens.find(kind);
}

ReportPanel::ReportPanel(const reports::ReportDef& def, Database& db, Session& session, ListOutputs outputs,
                         const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_def(def)
    , m_db(db)
    , m_session(session)
    , m_outputs(std::move(outputs))
{
    // The name comes from the panel number, so panel 3 gives "ReportPanel3".
    setObjectName(QStringLiteral("ReportPanel%1").arg(def.panel));
    const ReportScreen& names = screenOf(def.id);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(names.chooser);
    m_chooser->addItems(def.items);
    // The first search item is preselected, matching ReportDef::items.
    m_chooser->setCurrentIndex(0);
    m_text = new QLineEdit(this);
    m_text->setObjectName(names.text);
    // Both ends start at today, but they count only once 查询 copies them into m_condition.
    m_from = dateBox(names.fromDate, clock.today(), this);
    m_to = dateBox(names.toDate, clock.today(), this);
    m_model = new ListModel(this);
    m_model->setColumns(reports::columns(def));
    m_view = new ListView(this);
    m_view->setObjectName(names.list);
    m_view->setListModel(m_model);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    row->addWidget(m_chooser);
    row->addWidget(m_text, 1);
    row->addWidget(new QLabel(QStringLiteral("日期从"), this));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("到"), this));
    row->addWidget(m_to);
    auto* query = addRowButton(row, this, names.queryButton, QStringLiteral("查询"));
    auto* print = addRowButton(row, this, names.printButton, QStringLiteral("打印"));
    // Each button is added to the row after the dates, in this order: 查询, 打印, Excel 输出.
    auto* exportList = addRowButton(row, this, names.exportButton, QStringLiteral("Excel 输出"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(row);
    lay->addWidget(m_view, 1);

    connect(query, &QPushButton::clicked, this, &ReportPanel::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &ReportPanel::runQuery);
    // The report's name is passed on, and the header documents it as the print title.
    connectListOutputs(this, m_outputs, m_view, print, exportList, m_def.name);
}

void ReportPanel::load()
{
    // The kind set here is loaderKind, which may differ from documentKind, for example "采购退货"
    // rather than "入库退货".
    m_session.setDocumentKind(m_def.loaderKind);
    // Each call of the fetcher reads at most the requested number of rows after the last (日期,
    // rowid) it read. It returns true when that page came back full, so the model can ask for
    // more.
    guarded(this, [&] { m_model->setSource(reports::rows(m_db, m_def, m_condition), 200); });
    m_view->selectFirstRow();
}

void ReportPanel::runQuery()
{
    // The dates are inclusive at both ends. A search item outside the report's items adds no text
    // condition. The result replaces the stored condition, and every later load reuses it.
    m_condition = reports::condition(m_def, m_chooser->currentText(), m_text->text(), m_from->date(), m_to->date());
    load();
}

} // namespace merxa
