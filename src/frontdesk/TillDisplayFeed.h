#pragma once
// Feeds a till's customer display from its document: a scanned line shows
// its price, F8 the amount due, the amounts typed at the settlement what is
// paid so far and, once it covers the amount due, the change; back to the
// lines, the amount due again; a posted sale the amount paid and then the
// change, a new or emptied sale the welcome line. No widgets: the till
// calls the steps the document does not tell by itself.
#include "core/Decimal.h"

#include <QObject>

namespace merxa {

class CustomerDisplay;
class Document;
struct Settlement;

class TillDisplayFeed : public QObject {
    Q_OBJECT
public:
    TillDisplayFeed(Document& document, CustomerDisplay& display, QObject* parent = nullptr);

    void opened();                          // a new sale on the till
    void settling(Decimal due);             // F8
    void paying(const Settlement& figures); // an amount typed or a payment added
    void settlementLeft();                  // 返回修改: the amount due at F8 again
    void posted(Decimal paid, Decimal change); // the sale is stored

private:
    Document& m_document;
    CustomerDisplay& m_display;
    // The figures shown at the settlement, so that a keystroke that changes
    // neither (another method) sends nothing.
    Decimal m_due;
    Decimal m_paid;
    Decimal m_dueAtStart; // what F8 showed (the sale's, whatever was typed in 应付金额)
};

} // namespace merxa
