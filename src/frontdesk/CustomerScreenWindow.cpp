/*
 * Builds a frameless window for the customer with three parts. At the top is the shop name, or
 * 欢迎光临 when it is empty. Below it, a table over the shared line model shows only name, quantity,
 * unit price and amount. At the bottom sit the total, a caption and a figure. refresh rebuilds the
 * bottom texts from the model totals and the CustomerDisplay state whenever the totals change, the
 * model resets or the display state changes. showOnScreen places the window on a chosen monitor.
 */
#include "frontdesk/CustomerScreenWindow.h"

#include "devices/CustomerDisplay.h"
#include "stockdocs/LineModel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace merxa {

namespace {

QLabel* bigLabel(const QString& text, int points, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Only a pointer to the model and a reference to the display are kept, so both must outlive the
// window.
CustomerScreenWindow::CustomerScreenWindow(const QString& shopName, DocumentLineModel* lines,
                                           CustomerDisplay& display, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_lines(lines)
    , m_display(display)
{
    setObjectName(QStringLiteral("frmKeXian"));
    setWindowTitle(QStringLiteral("客显"));
    setStyleSheet(QStringLiteral("QWidget#frmKeXian { background: #0b2a4a; } QLabel { color: #ffffff; }"
                                 "QTableView { font-size: 20pt; background: #ffffff; }"
                                 "QHeaderView::section { font-size: 16pt; padding: 4px; }"));
    auto* title = bigLabel(shopName.isEmpty() ? QStringLiteral("欢迎光临") : shopName, 28,
                           QStringLiteral("LabelShop"), this);
    title->setAlignment(Qt::AlignCenter);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ListKeXian"));
    m_view->setModel(lines);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(44);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const QList<DocumentLineModel::Field> shown{DocumentLineModel::Name, DocumentLineModel::Quantity,
                                                DocumentLineModel::UnitPrice, DocumentLineModel::Amount};
    // Columns are hidden by field rather than position, so the four shown follow wherever the
    // model puts those fields.
    for (int c = 0; c < lines->columnCount(); ++c)
        m_view->setColumnHidden(c, !shown.contains(lines->fields().value(c)));
    m_view->horizontalHeader()->setSectionResizeMode(lines->columnOf(DocumentLineModel::Name), QHeaderView::Stretch);

    m_total = bigLabel(QString(), 40, QStringLiteral("LabelTotal"), this);
    m_caption = bigLabel(QString(), 28, QStringLiteral("LabelCaption"), this);
    m_figure = bigLabel(QString(), 40, QStringLiteral("LabelFigure"), this);
    m_figure->setStyleSheet(QStringLiteral("color: #ffd24a;"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_total);
    bottom->addStretch();
    bottom->addWidget(m_caption);
    bottom->addWidget(m_figure);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(title);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);

    // The bottom row and the scroll are updated only on these three signals and once at
    // construction.
    connect(lines, &DocumentLineModel::totalsChanged, this, &CustomerScreenWindow::refresh);
    connect(lines, &QAbstractItemModel::modelReset, this, &CustomerScreenWindow::refresh);
    connect(&display, &CustomerDisplay::stateChanged, this, &CustomerScreenWindow::refresh);
    refresh();
}

bool CustomerScreenWindow::showOnScreen(int index)
{
    // QList::value returns the nullptr default for any index out of range, including negative
    // ones, so a missing monitor returns false without showing the window.
    QScreen* screen = QGuiApplication::screens().value(index, nullptr);
    if (!screen)
        return false;
    // Being frameless, the window covers the monitor's whole geometry.
    setGeometry(screen->geometry());
    show();
    return true;
}

// Example: an empty sale with the Change lamp after paying 100 shows only 收款 100 元. With lines,
// the label shows the quantity and amount totals, plus the paid part while the lamp is Change.
void CustomerScreenWindow::refresh()
{
    const CustomerDisplay::State& s = m_display.state();
    // The change beside what the customer paid: while paying after the
    // sale's total, after the sale (until the next scan) alone.
    const QString paid = QStringLiteral("收款 %1 元").arg(s.paid.toString());
    const bool change = s.lamp == poledisplay::Lamp::Change;
    if (m_lines->isEmpty() && change)
        m_total->setText(paid);
    else
        m_total->setText(QStringLiteral("合计 %1 件　%2 元")
                             .arg(m_lines->totalQuantity().toString(), m_lines->totalAmount().toString())
                         + (change ? QStringLiteral("　") + paid : QString()));
    m_caption->setText(CustomerDisplay::caption(s.lamp));
    // With no lamp the figure is blank, while the caption still comes from
    // CustomerDisplay::caption for that lamp.
    m_figure->setText(s.lamp == poledisplay::Lamp::None ? QString() : s.figure.toString());
    // Keeps the newest line in view once there is at least one.
    if (m_lines->count() > 0)
        m_view->scrollToBottom();
}

} // namespace merxa
