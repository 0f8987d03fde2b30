/*
 * Builds the 操作日志 panel, with a query row above a list view fed by a ListModel. load sets a
 * seven-day range and clears the choices, then runs a query. runQuery rebuilds the user choice,
 * reads the widgets into an auditlog::Filter and gives the model a new source from auditlog::rows.
 * Both choice boxes hold 全部 at index 0, and the filter reads that as no restriction.
 */
#include "shell/AuditLogPanel.h"

#include "core/Clock.h"
#include "core/ListModel.h"
#include "shell/AuditLogList.h"
#include "store/AuditLog.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/QueryRow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace merxa {

namespace {
// This is item 0 of both the user box and the action box, so any index above 0 is a real name.
const QString kEvery = QStringLiteral("全部");
} // namespace

AuditLogPanel::AuditLogPanel(Database& db, const Clock& clock, ListOutputs outputs, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("AuditLogPanel"));
    auto* row = new QHBoxLayout;
    auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    m_from = dateEdit("dtpLogFrom");
    m_to = dateEdit("dtpLogTo");
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("cboLogUser"));
    m_user->setMinimumContentsLength(8);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("cboLogAction"));
    // 全部 comes first, so the names from AuditLog::actions start at index 1.
    m_action->addItem(kEvery);
    m_action->addItems(AuditLog::actions());
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtLogSearch"));
    m_text->setPlaceholderText(QStringLiteral("内容包含"));
    row->addWidget(new QLabel(QStringLiteral("日期"), this));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(m_to);
    row->addWidget(new QLabel(QStringLiteral("用户"), this));
    row->addWidget(m_user);
    row->addWidget(new QLabel(QStringLiteral("操作"), this));
    row->addWidget(m_action);
    row->addWidget(m_text, 1);
    QPushButton* query = addRowButton(row, this, QStringLiteral("cmdLogQuery"), QStringLiteral("查询"));
    QPushButton* print = addRowButton(row, this, QStringLiteral("cmdLogPrint"), QStringLiteral("打印"));
    QPushButton* exportList = addRowButton(row, this, QStringLiteral("cmdLogExport"), QStringLiteral("Excel 输出"));

    m_model = new ListModel(this);
    m_model->setColumns(auditlog::columns());
    m_view = new ListView(this);
    m_view->setObjectName(QStringLiteral("lvAuditLog"));
    m_view->setListModel(m_model);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(row);
    lay->addWidget(m_view, 1);

    connect(query, &QPushButton::clicked, this, &AuditLogPanel::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &AuditLogPanel::runQuery);
    connectListOutputs(this, outputs, m_view, print, exportList, QStringLiteral("操作日志"));
}

void AuditLogPanel::refillUsers()
{
    // The current text is kept so the choice survives the refill. findText gives -1 when that user
    // is no longer listed, and qMax turns that into 0, which is 全部.
    const QString chosen = m_user->currentText();
    m_user->clear();
    m_user->addItem(kEvery);
    // 全部 is added before the database read, so it stays at index 0 whatever the read does.
    guarded(this, [&] { m_user->addItems(auditlog::users(m_db)); });
    m_user->setCurrentIndex(qMax(0, m_user->findText(chosen)));
}

void AuditLogPanel::load()
{
    const QDate today = m_clock.today();
    // addDays(-6) up to today gives seven dates counting both ends, because the Filter's range is
    // inclusive.
    m_from->setDate(today.addDays(-6));
    m_to->setDate(today);
    m_user->setCurrentIndex(0);
    m_action->setCurrentIndex(0);
    m_text->clear();
    runQuery();
}

void AuditLogPanel::runQuery()
{
    // The users are read again on each query, so names logged since the last query can be chosen.
    refillUsers();
    auditlog::Filter f;
    f.from = m_from->date();
    f.to = m_to->date();
    // Index 0 is 全部 and becomes an empty name, which means every user; the action line below works
    // the same way.
    f.user = m_user->currentIndex() > 0 ? m_user->currentText() : QString();
    f.action = m_action->currentIndex() > 0 ? m_action->currentText() : QString();
    f.text = m_text->text();
    // If guarded does not complete, the model keeps its previous source.
    guarded(this, [&] { m_model->setSource(auditlog::rows(m_db, f)); });
    m_view->selectFirstRow();
}

} // namespace merxa
