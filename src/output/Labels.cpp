/*
 * Draws price labels onto paged devices, with libzint supplying the barcode bars. symbologyFor
 * sorts a code: EAN-13 for 13 digits with a valid check digit or for any 12 digits, Code 128 for
 * other printable ASCII, otherwise None. encode turns the code into a zint vector symbol,
 * paintBars scales its rectangles into a box, and fitText shrinks text to fit its band. paintLabel
 * stacks the name, price, bars and digits in bands. paint sets the device's page from the layout
 * and places each copy in slot order, starting a new page whenever the page is full.
 */
#include "output/Labels.h"

#include "core/ScaleCode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

#include <memory>
#include <zint.h>

namespace merxa {

namespace {

bool digitsOnly(const QString& s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // An empty string is not counted as digits, so an empty code can never be EAN-13.
    return !s.isEmpty();
}

bool printableAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    // Accepts only space through tilde. An empty code gives false, so it becomes Symbology::None.
    return !s.isEmpty();
}

bool validEan13(const QString& code)
{
    // A 13-digit code with a wrong check digit fails here and falls through to Code 128 in
    // symbologyFor.
    return code.size() == 13 && digitsOnly(code) && ean13CheckDigit(code) == code[12].unicode() - u'0';
}

LabelLayout layout(const char* name, QSizeF label, int columns, int rows, QSizeF page, QMarginsF margins, QSizeF gap)
{
    return {QString::fromUtf8(name), label, columns, rows, page, margins, gap};
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// The code's bars as libzint lays them out (quiet zones included), or
// nothing when it cannot encode the code.
Symbol encode(const QString& code)
{
    // The deleter travels with the pointer, so every early return frees whatever ZBarcode_Create
    // made.
    Symbol s(nullptr, &ZBarcode_Delete);
    const labels::Symbology kind = labels::symbologyFor(code);
    if (kind == labels::Symbology::None)
        return s;
    s.reset(ZBarcode_Create());
    if (!s)
        return s;
    // A 12-digit code gains its check digit; a 13-digit one has it checked.
    s->symbology = kind == labels::Symbology::Code128 ? BARCODE_CODE128
                   : code.size() == 13                ? BARCODE_EANX_CHK
                                                      : BARCODE_EANX;
    // No human-readable text is drawn into the vector, because paintLabel writes the digits itself
    // in its own band.
    s->show_hrt = 0;
    // The quiet zones are part of the vector's width, so scaling into the rectangle keeps the
    // blank margins that scanners need.
    s->output_options |= BARCODE_QUIET_ZONES;
    // Latin-1 is enough here because only printable-ASCII or digit codes reach this point.
    const QByteArray data = code.toLatin1();
    const int err = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                      int(data.size()), 0);
    // Results below ZINT_ERROR are only warnings and are kept. The size checks stop paintBars from
    // dividing by zero.
    if (err >= ZINT_ERROR || !s->vector || s->vector->width <= 0 || s->vector->height <= 0)
        s.reset();
    return s;
}

// The bars of the code stretched over the rectangle.
bool paintBars(QPainter& p, const QRectF& r, const QString& code)
{
    const Symbol s = encode(code);
    if (!s)
        return false;
    const zint_vector& v = *s->vector;
    // The scale is set separately per axis, so the bars fill the rectangle even if that changes
    // their proportions.
    const double kx = r.width() / v.width;
    const double ky = r.height() / v.height;
    for (const zint_vector_rect* b = v.rectangles; b; b = b->next) {
        if (b->colour > 0 && b->colour != 7) // only the bars (foreground or black)
            continue;
        p.fillRect(QRectF(r.left() + b->x * kx, r.top() + b->y * ky, b->width * kx, b->height * ky), Qt::black);
    }
    return true;
}

// The text in the band, at most the band's height, shrunk to fit its width
// (elided when even the smallest size is too wide).
void fitText(QPainter& p, const QRectF& band, const QString& text, bool bold, Qt::Alignment align)
{
    QFont f = p.font();
    f.setBold(bold);
    // Text starts at 85% of the band height and shrinks 10% per pass while too wide and above half
    // the height. For a 20 px band the sizes go 17, 15.3 … 10.04, 9.03; then the text is elided.
    double px = band.height() * 0.85;
    // qMax keeps the pixel size at least 1 for very thin bands.
    f.setPixelSize(qMax(1, int(px)));
    QFontMetricsF fm(f, p.device());
    while (fm.horizontalAdvance(text) > band.width() && px > band.height() * 0.5) {
        px *= 0.9;
        f.setPixelSize(qMax(1, int(px)));
        fm = QFontMetricsF(f, p.device());
    }
    p.setFont(f);
    p.drawText(band, align | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, band.width()));
}

} // namespace

const QList<LabelLayout>& LabelLayout::all()
{
    // The list is built once as a static, so the pointers byName returns stay valid. Rolls use the
    // label as the page; the margins are left, top, right, bottom. For 3×7: 7.25+3×63.5+2×2.5+7.25
    // = 210 mm across.
    static const QList<LabelLayout> l = {
        layout("40×30 mm 标签纸", {40, 30}, 1, 1, {40, 30}, {}, {}),
        layout("50×30 mm 标签纸", {50, 30}, 1, 1, {50, 30}, {}, {}),
        layout("A4 不干胶 3×8（70×37 mm）", {70, 37}, 3, 8, {210, 297}, {0, 0.5, 0, 0.5}, {}),
        layout("A4 不干胶 3×7（63.5×38.1 mm）", {63.5, 38.1}, 3, 7, {210, 297}, {7.25, 15.15, 7.25, 15.15}, {2.5, 0}),
        layout("A4 不干胶 4×10（48.5×25.4 mm）", {48.5, 25.4}, 4, 10, {210, 297}, {8, 21.5, 8, 21.5}, {}),
    };
    return l;
}

const LabelLayout* LabelLayout::byName(const QString& name)
{
    for (const LabelLayout& l : all())
        if (l.name == name)
            return &l;
    return nullptr;
}

namespace labels {

Symbology symbologyFor(const QString& code)
{
    if (validEan13(code) || (code.size() == 12 && digitsOnly(code)))
        return Symbology::Ean13;
    return printableAscii(code) ? Symbology::Code128 : Symbology::None;
}

QString scannedCode(const QString& code)
{
    switch (symbologyFor(code)) {
    case Symbology::Ean13:
        return code.size() == 12 ? code + QString::number(ean13CheckDigit(code)) : code;
    case Symbology::Code128:
        return code;
    case Symbology::None:
        break;
    }
    return {};
}

int pageCount(const LabelLayout& layout, const QList<LabelGoods>& goods)
{
    qint64 n = 0;
    for (const LabelGoods& g : goods)
        n += qMax(0, g.copies);
    // This is a ceiling division in 64 bits, and negative copies count as zero. For example, 25
    // copies on the 3×8 sheet (24 per page) fill 2 pages.
    return int((n + layout.perPage() - 1) / layout.perPage());
}

void paintLabel(QPainter& p, const QRectF& rect, const LabelGoods& goods)
{
    p.save();
    p.setPen(Qt::black);
    // The padding is 5% of the height on every side. The band shares 0.2+0.24+0.42+0.14 add up to
    // the whole padded height.
    const double pad = rect.height() * 0.05;
    const QRectF r = rect.adjusted(pad, pad, -pad, -pad);
    const double h = r.height();
    double y = r.top();
    auto band = [&](double share) {
        const QRectF b(r.left(), y, r.width(), h * share);
        y += h * share;
        return b;
    };
    fitText(p, band(0.2), goods.name, true, Qt::AlignLeft);
    QString price = QStringLiteral("￥") + goods.price.toString();
    if (!goods.unit.isEmpty())
        price += u'/' + goods.unit;
    fitText(p, band(0.24), price, true, Qt::AlignLeft);
    const QRectF bars = band(0.42);
    const QRectF digits = band(0.14);
    // The bars sit 3% of the height below the price. When no barcode can be made, the code appears
    // as text in the trimmed middle of the bar band and the digits band stays empty.
    if (paintBars(p, bars.adjusted(0, h * 0.03, 0, 0), goods.code))
        fitText(p, digits, scannedCode(goods.code), false, Qt::AlignHCenter);
    else
        fitText(p, bars.adjusted(0, bars.height() * 0.3, 0, -bars.height() * 0.2), goods.code, false, Qt::AlignHCenter);
    p.restore();
}

bool paint(QPagedPaintDevice& device, const LabelLayout& layout, const QList<LabelGoods>& goods)
{
    // A page size is given upright; a label wider than high is turned.
    const bool wide = layout.page.width() > layout.page.height();
    const QPageSize size(wide ? layout.page.transposed() : layout.page, QPageSize::Millimeter, layout.name,
                         QPageSize::ExactMatch);
    const QPageLayout::Orientation turn = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
    // If the device refuses the page layout, the function returns before any painter is opened, so
    // nothing is painted.
    if (!device.setPageLayout(QPageLayout(size, turn, QMarginsF(), QPageLayout::Millimeter)))
        return false;
    QPainter p;
    if (!p.begin(&device))
        return false;
    // Millimetres of the page to the device's units.
    const double kx = device.logicalDpiX() / 25.4, ky = device.logicalDpiY() / 25.4;
    int slot = 0;
    for (const LabelGoods& g : goods) {
        for (int c = 0; c < g.copies; ++c) {
            // A new page is started before the next label rather than after the last one, so no
            // blank page trails the job.
            if (slot == layout.perPage()) {
                device.newPage();
                slot = 0;
            }
            // Slots fill rows first. On the 3×7 sheet, slot 4 is column 1 of row 1, at x = 7.25+66
            // = 73.25 mm and y = 15.15+38.1 = 53.25 mm.
            const int col = slot % layout.columns, row = slot / layout.columns;
            const QRectF mm(layout.margins.left() + col * (layout.label.width() + layout.gap.width()),
                            layout.margins.top() + row * (layout.label.height() + layout.gap.height()),
                            layout.label.width(), layout.label.height());
            paintLabel(p, QRectF(mm.x() * kx, mm.y() * ky, mm.width() * kx, mm.height() * ky), g);
            ++slot;
        }
    }
    p.end();
    return true;
}

} // namespace labels
} // namespace merxa
