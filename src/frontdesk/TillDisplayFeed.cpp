#include "frontdesk/TillDisplayFeed.h"

#include "devices/CustomerDisplay.h"
#include "frontdesk/RetailSale.h"
#include "stockdocs/Document.h"
#include "stockdocs/LineModel.h"

namespace merxa {

TillDisplayFeed::TillDisplayFeed(Document& document, CustomerDisplay& display, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_display(display)
{
    connect(&document, &Document::goodsEntered, this, [this](int row) {
        const DocumentLineModel* lines = m_document.lines();
        if (row >= 0 && row < lines->count())
            m_display.price(lines->line(row).name, lines->line(row).unitPrice);
    });
    // Every line deleted while scanning: the welcome line again. (A posted
    // sale empties the lines too, but its change stays shown.)
    connect(document.lines(), &DocumentLineModel::totalsChanged, this, [this] {
        if (m_document.lines()->isEmpty() && m_display.state().lamp == poledisplay::Lamp::Price)
            m_display.welcome();
    });
}

void TillDisplayFeed::opened()
{
    m_display.welcome();
}

void TillDisplayFeed::settling(Decimal due)
{
    m_dueAtStart = m_due = due;
    m_paid = Decimal();
    m_display.total(due);
}

void TillDisplayFeed::paying(const Settlement& figures)
{
    const Decimal paid = figures.paid.rounded(2);
    if (figures.due == m_due && paid == m_paid)
        return;
    m_due = figures.due;
    m_paid = paid;
    // Nothing typed (or typed away again): the amount due.
    if (paid.isZero()) {
        m_display.total(m_due);
        return;
    }
    m_display.paid(paid);
    // The change only once the money covers the sale.
    if (paid >= m_due)
        m_display.change(paid - m_due);
}

void TillDisplayFeed::settlementLeft()
{
    settling(m_dueAtStart);
}

void TillDisplayFeed::posted(Decimal paid, Decimal change)
{
    m_display.paid(paid);
    m_display.change(change);
}

} // namespace merxa
