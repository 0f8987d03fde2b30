/*
 * Builds the 交班报表 dialog and fills it from shiftreport. It shows a date range defaulting to the
 * first of today's month through today, a cashier chooser with 全部 first, a list bound to a
 * ListModel with shiftreport::columns, a totals label, and export, print and close buttons.
 * query() reads the current range and cashier, replaces the model's rows, and writes the shift
 * count, open shifts, summed difference and takings per method into the label. It then selects the
 * first row. The constructor runs query() once so the window opens already filled.
 */
#include "reports/ShiftReportWindow.h"

#include "core/ListModel.h"
#include "reports/ShiftReport.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

ShiftReportWindow::ShiftReportWindow(Database& db, ListOutputs outputs, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("frmShiftReport"));
    setWindowTitle(QStringLiteral("交班报表"));
    // Drops the title bar's context-help button, which the dialog does not use.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto dateBox = [this](const char* name, const QDate& d) {
        auto* e = new QDateEdit(d, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return e;
    };
    // The month so far.
    m_from = dateBox("DTPicker1", QDate(today.year(), today.month(), 1));
    m_to = dateBox("DTPicker2", today);
    m_cashier = new QComboBox(this);
    m_cashier->setObjectName(QStringLiteral("Combo1"));
    m_cashier->setMinimumContentsLength(8);
    auto* find = new QPushButton(QStringLiteral("查询"), this);
    find->setObjectName(QStringLiteral("Command1"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期从"), this));
    top->addWidget(m_from);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(m_to);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("收银员"), this));
    top->addWidget(m_cashier);
    top->addWidget(find);
    top->addStretch();

    m_model = new ListModel(this);
    m_model->setColumns(shiftreport::columns());
    m_view = new ListView(this);
    m_view->setObjectName(QStringLiteral("ListView1"));
    m_view->setListModel(m_model);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("LabelTotals"));
    m_totals->setWordWrap(true);

    auto* exportButton = new QPushButton(QStringLiteral("Excel 输出"), this);
    exportButton->setObjectName(QStringLiteral("Command2"));
    auto* printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName(QStringLiteral("Command3"));
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("Command4"));
    // With autoDefault off, no button becomes the dialog's default, so pressing Enter in a date
    // box or the chooser presses no button.
    for (QPushButton* b : {find, exportButton, printButton, close})
        b->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, &ShiftReportWindow::query);
    // Export and print are optional callbacks from the caller; an unset one makes its button do
    // nothing.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        if (m_outputs.exportList)
            m_outputs.exportList(this, m_view);
    });
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (m_outputs.printList)
            m_outputs.printList(this, m_view, windowTitle());
    });
    // Closing goes through reject, so the dialog always ends Rejected.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(exportButton);
    bottom->addWidget(printButton);
    bottom->addStretch();
    bottom->addWidget(close);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_totals);
    lay->addLayout(bottom);
    resize(1000, 560);

    // 全部 goes in as item 0, so the chooser starts on all cashiers; rows() and totals() treat it as
    // no filter. A database error here is handled by guarded and leaves only 全部.
    guarded(this, [&] {
        m_cashier->addItem(QStringLiteral("全部"));
        m_cashier->addItems(shiftreport::cashiers(m_db));
    });
    // Runs after the chooser is filled, so the first query covers all cashiers for the month so
    // far.
    query();
}

void ShiftReportWindow::query()
{
    guarded(this, [&] {
        const QDate from = m_from->date(), to = m_to->date();
        const QString who = m_cashier->currentText();
        m_model->setRows(shiftreport::rows(m_db, from, to, who));
        const shiftreport::Totals t = shiftreport::totals(m_db, from, to, who);
        QStringList byMethod;
        for (const Payment& p : t.takings)
            byMethod << p.method + QLatin1Char(' ') + p.amount.toString();
        m_totals->setText(QStringLiteral("共 %1 班（未交班 %2）　差额合计 %3　实收：%4")
                              .arg(t.shifts)
                              .arg(t.open)
                              .arg(t.difference.toString(), byMethod.isEmpty() ? QStringLiteral("无")
                                                                               : byMethod.join(QStringLiteral("，"))));
    });
    // Runs outside guarded, so it happens whether the list was refilled or a failed query left it
    // as it was.
    m_view->selectFirstRow();
}

} // namespace merxa
