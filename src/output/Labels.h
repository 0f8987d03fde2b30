#pragma once
// Price labels for the shelf and the goods: name, price, unit and the goods
// code as a barcode, drawn by libzint (EAN-13 for a 13-digit code with its
// check digit and for a 12-digit code, which gains it; Code 128 for any
// other code). A layout is one label per page (a label printer's roll) or a
// sheet of labels on A4. Painted on any paged device: a printer, its
// preview, or a PDF file.
#include "core/Decimal.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace merxa {

struct LabelGoods {
    QString code, name, unit;
    Decimal price; // 零售价
    int copies = 1;
};

struct LabelLayout {
    QString name;      // as the layout box lists it
    QSizeF label;      // mm
    int columns = 1, rows = 1; // labels on a page
    QSizeF page;       // mm; the label itself on a roll
    QMarginsF margins; // mm, of the page to the first label
    QSizeF gap;        // mm between labels

    int perPage() const { return columns * rows; }
    // The layouts offered: the label rolls 40×30 and 50×30 mm, then A4 sheets.
    static const QList<LabelLayout>& all();
    static const LabelLayout* byName(const QString& name);
};

namespace labels {

enum class Symbology { None, Ean13, Code128 };
// The barcode a goods code is printed as; None when Code 128 cannot hold
// it either (a code with Chinese characters): the label then shows the
// code as text only.
Symbology symbologyFor(const QString& code);
// What a scanner reads from the label of a code: the 13 digits of an
// EAN-13 (a 12-digit code with its check digit), else the code itself.
QString scannedCode(const QString& code);

// The labels in order, each goods its copies, as many pages as they fill.
int pageCount(const LabelLayout& layout, const QList<LabelGoods>& goods);
// Paints every label on the device, whose page it sets to the layout's.
// False (nothing painted) when the device cannot take the page.
bool paint(QPagedPaintDevice& device, const LabelLayout& layout, const QList<LabelGoods>& goods);
// One label in a rectangle of the painter's (its units: mm × scale).
void paintLabel(QPainter& p, const QRectF& rect, const LabelGoods& goods);

} // namespace labels
} // namespace merxa
