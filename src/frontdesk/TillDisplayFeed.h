#pragma once
// Feeds a till's customer display from its document: a scanned line shows
// its price, F8 the amount due, a posted sale the amount paid and then the
// change, a new or emptied sale the welcome line. No widgets: the till
// calls the three steps the document does not tell by itself.
#include "core/Decimal.h"

#include <QObject>

namespace merxa {

class CustomerDisplay;
class Document;

class TillDisplayFeed : public QObject {
    Q_OBJECT
public:
    TillDisplayFeed(Document& document, CustomerDisplay& display, QObject* parent = nullptr);

    void opened();                          // a new sale on the till
    void settling(Decimal due);             // F8
    void posted(Decimal paid, Decimal change); // the sale is stored

private:
    Document& m_document;
    CustomerDisplay& m_display;
};

} // namespace merxa
