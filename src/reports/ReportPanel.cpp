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
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

ReportPanel::ReportPanel(const reports::ReportDef& def, Database& db, Session& session, ListOutputs outputs,
                         const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_def(def)
    , m_db(db)
    , m_session(session)
    , m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("ReportPanel%1").arg(def.panel));
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(def.chooser);
    m_chooser->addItems(def.items);
    m_chooser->setCurrentIndex(0);
    m_text = new QLineEdit(this);
    m_text->setObjectName(def.text);
    m_from = dateBox(def.fromDate, clock.today(), this);
    m_to = dateBox(def.toDate, clock.today(), this);
    m_model = new ListModel(this);
    m_model->setColumns(reports::columns(def));
    m_view = new ListView(this);
    m_view->setObjectName(def.list);
    m_view->setListModel(m_model);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    row->addWidget(m_chooser);
    row->addWidget(m_text, 1);
    row->addWidget(new QLabel(QStringLiteral("日期从"), this));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("到"), this));
    row->addWidget(m_to);
    auto* query = addRowButton(row, this, def.queryButton, QStringLiteral("查询"));
    auto* print = addRowButton(row, this, def.printButton, QStringLiteral("打印"));
    auto* exportList = addRowButton(row, this, def.exportButton, QStringLiteral("Excel 输出"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(row);
    lay->addWidget(m_view, 1);

    connect(query, &QPushButton::clicked, this, &ReportPanel::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &ReportPanel::runQuery);
    connectListOutputs(this, m_outputs, m_view, print, exportList, m_def.name);
}

void ReportPanel::load()
{
    m_session.setDocumentKind(m_def.loaderKind);
    guarded(this, [&] { m_model->setSource(reports::rows(m_db, m_def, m_condition), 200); });
    m_view->selectFirstRow();
}

void ReportPanel::runQuery()
{
    m_condition = reports::condition(m_def, m_chooser->currentText(), m_text->text(), m_from->date(), m_to->date());
    load();
}

} // namespace merxa
