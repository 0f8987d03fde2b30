/*
 * Lays a list out as pages of PrintItems and paints them on a paged device. ListPrintLayout
 * measures texts with printFont on the device given to its constructor and turns screen pixels
 * into device units by that device's resolution. layout builds one page at a time and hands it to
 * a callback, which either collects it or, in print, paints it at once; paintPage draws each item
 * kind, and figurePage makes a picture page that print paints after the list.
 */
#include "output/ListPrint.h"

#include "core/ListModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>

namespace merxa {

namespace {

const QColor kButtonShadow(160, 160, 160);
const QColor kButtonFace(240, 240, 240);
const QColor kHighlight(245, 245, 245);
const QColor kRule(1, 0, 0);
const QString kEllipsis = QStringLiteral("...");

// Only the first column's decoration is used; an image, a pixmap or an icon (taken at 16 by 16)
// becomes a QImage, anything else a null image.
QImage rowIcon(const ListModel& model, int row)
{
    const QVariant v = model.data(model.index(row, 0), Qt::DecorationRole);
    if (v.canConvert<QImage>() && v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.typeId() == QMetaType::QIcon)
        return v.value<QIcon>().pixmap(16, 16).toImage();
    return {};
}

} // namespace

QFont printFont(PrintItem::Font kind)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("sans-serif")});
    f.setPointSizeF(kind == PrintItem::Font::Title ? 12 : 9);
    f.setBold(kind == PrintItem::Font::Bold);
    f.setUnderline(kind == PrintItem::Font::Title);
    return f;
}

ListPrintLayout::ListPrintLayout(QPaintDevice& device)
    : m_device(device)
    , m_pageW(device.width())
    , m_pageH(device.height())
    , m_pxX(device.logicalDpiX() / 96.0)
    , m_pxY(device.logicalDpiY() / 96.0)
{
}

double ListPrintLayout::textWidth(const QString& text, PrintItem::Font font) const
{
    return QFontMetricsF(printFont(font), &m_device).horizontalAdvance(text);
}

double ListPrintLayout::textHeight(PrintItem::Font font) const
{
    return QFontMetricsF(printFont(font), &m_device).height();
}

QString ListPrintLayout::fitText(const QString& text, double space, const std::function<double(const QString&)>& width)
{
    QString rest = text;
    QString candidate = text;
    // Characters are dropped from the end until the text with "..." is narrower than space; a
    // width equal to space does not fit. With 10 units per character, 15 for "..." and space 50,
    // "ABCDEF" (60) goes to "ABCDE..." (65), "ABCD..." (55) and stops at "ABC..." (45). Empty text
    // comes back empty.
    while (!rest.isEmpty() && space <= width(candidate)) {
        rest.chop(1);
        candidate = rest + kEllipsis;
    }
    return candidate;
}

QList<PrintPage> ListPrintLayout::layout(const ListModel& model, const QString& title, const QVector<int>& widths) const
{
    QList<PrintPage> pages;
    layout(model, title, widths, [&pages](const PrintPage& page) {
        pages << page;
        return true;
    });
    return pages;
}

bool ListPrintLayout::layout(const ListModel& model, const QString& title, const QVector<int>& widths,
                             const std::function<bool(const PrintPage&)>& emitPage) const
{
    const int columns = model.columnCount();
    QVector<int> w = widths;
    if (w.size() != columns) {
        w.clear();
        for (int c = 0; c < columns; ++c)
            w << model.column(c).width;
    }
    double total = 0;
    for (int c = 0; c < columns; ++c)
        total += qMax(0, w[c]);
    // Positive widths are scaled together to fill 90 % of the page width: widths 100, 0 and 300 on
    // a 4960-unit page give scale 11.16, columns 1116 and 3348 wide with the middle one skipped.
    // The left edge is 2.5 % of the page width, 124 units here.
    const double scale = total > 0 ? 0.9 * m_pageW / total : 0;
    const double left = (m_pageW - 0.95 * m_pageW) / 2;
    const double rowH = rowHeight();
    const double inset = 5 * m_pxX;

    // Only the page being laid out is held.
    PrintPage current;
    int pageCount = 1;
    auto text = [&](const QString& s, double x, double y, PrintItem::Font font) {
        current << PrintItem{PrintItem::Kind::Text, QRectF(x, y, textWidth(s, font), textHeight(font)), {}, s,
                                  font, {}};
    };
    auto box = [&](PrintItem::Kind kind, const QRectF& r, const QColor& color) {
        current << PrintItem{kind, r, color, {}, PrintItem::Font::Normal, {}};
    };
    // Where a text of this width starts in a cell, by the column's alignment.
    auto placeX = [&](Qt::Alignment align, double cellLeft, double cellW, double textW) {
        if (align & Qt::AlignRight)
            return cellLeft + cellW - textW - inset;
        if (align & Qt::AlignHCenter)
            return cellLeft + (cellW - textW) / 2;
        return cellLeft + inset;
    };
    auto pageNumber = [&](int n) {
        const QString s = QStringLiteral("Page %1").arg(n);
        text(s, m_pageW / 2 - textWidth(s, PrintItem::Font::Normal) / 2, m_pageH - 4 * rowH, PrintItem::Font::Normal);
    };

    double tableTop = 0;
    if (!title.isEmpty()) {
        text(title, m_pageW / 2 - textWidth(title, PrintItem::Font::Title) / 2, 0, PrintItem::Font::Title);
        tableTop = 2 * textHeight(PrintItem::Font::Title);
    }

    // Header: four boxes per cell give the raised look of a list's header.
    const double headH = textHeight(PrintItem::Font::Bold);
    double x = left;
    for (int c = 0; c < columns; ++c) {
        if (w[c] <= 0)
            continue;
        const double cw = w[c] * scale;
        const QRectF cell(x, tableTop, cw, rowH);
        // Together the boxes leave a one-pixel light edge at top and left and a shadow edge at
        // right and bottom.
        box(PrintItem::Kind::Fill, cell, kButtonShadow);
        box(PrintItem::Kind::Fill, cell.adjusted(0, 0, -m_pxX, 0), kHighlight);
        box(PrintItem::Kind::Fill, cell.adjusted(m_pxX, m_pxY, 0, 0), kButtonShadow);
        box(PrintItem::Kind::Fill, cell.adjusted(m_pxX, m_pxY, -m_pxX, -m_pxY), kButtonFace);
        const QString h = model.column(c).heading;
        text(h, placeX(model.column(c).align, x, cw, textWidth(h, PrintItem::Font::Bold)),
             tableTop + (rowH - headH) / 2 + m_pxY, PrintItem::Font::Bold);
        x += cw;
    }

    const double bodyH = textHeight(PrintItem::Font::Normal);
    const auto measure = [this](const QString& s) { return textWidth(s, PrintItem::Font::Normal); };
    double bottom = tableTop + rowH;
    for (int r = 0; r < model.rowCount(); ++r) {
        double top = bottom;
        // A page ends once the previous row's bottom passes five rows above the page foot, so the
        // last row ends no lower than the page number's top, four rows above the foot.
        if (m_pageH - 5 * rowH < bottom) {
            pageNumber(pageCount);
            if (!emitPage(current))
                return false;
            current.clear();
            ++pageCount;
            // Later pages draw no title or header; their rows start at tableTop, below the space
            // those take on the first page.
            top = tableTop;
        }
        bottom = top + rowH;
        const QImage icon = rowIcon(model, r);
        x = left;
        for (int c = 0; c < columns; ++c) {
            if (w[c] <= 0)
                continue;
            const double cw = w[c] * scale;
            double iconW = 0;
            // The icon goes only into column 0, and only while that column is visible; its width
            // comes out of that cell's text space.
            if (c == 0 && !icon.isNull()) {
                iconW = 16 * m_pxX;
                current << PrintItem{PrintItem::Kind::Icon, QRectF(x, top, iconW, 16 * m_pxY), {}, {},
                                          PrintItem::Font::Normal, icon};
            }
            // The text is cut to the cell's width less the inset and the icon, then aligned within
            // the rest of the cell.
            const QString s = fitText(model.cell(r, c), cw - inset - iconW, measure);
            box(PrintItem::Kind::Outline, QRectF(x, top, cw, rowH), kRule);
            text(s, placeX(model.column(c).align, x + iconW, cw - iconW, measure(s)), top + (rowH - bodyH) / 2 + m_pxY,
                 PrintItem::Font::Normal);
            x += cw;
        }
    }
    pageNumber(pageCount);
    // An empty model still gives one page with the header and the page number; the result is what
    // the last callback returns.
    return emitPage(current);
}

bool ListPrintLayout::paint(QPagedPaintDevice& device, const QList<PrintPage>& pages) const
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintPage(p, device, pages[i]);
    }
    return p.end();
}

PrintPage ListPrintLayout::figurePage(const QImage& image) const
{
    PrintPage page;
    if (image.isNull())
        return page;
    const double width = m_pageW * 0.9;
    // The smaller scale fits the picture in 90 % of both width and height: an 800 × 600 image on a
    // 4960 × 7016 page scales by 5.58 to 4464 × 3348, placed 248 from the left and 350.8 from the
    // top.
    const double scale = std::min(width / image.width(), m_pageH * 0.9 / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    PrintItem item;
    item.kind = PrintItem::Kind::Icon;
    item.rect = QRectF(QPointF((m_pageW - size.width()) / 2, m_pageH * 0.05), size);
    item.icon = image;
    page << item;
    return page;
}

bool ListPrintLayout::print(QPagedPaintDevice& device, const ListModel& model, const QString& title,
                            const QVector<int>& widths, const QList<PrintPage>& after) const
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    bool first = true;
    // Pages are painted as they are laid out, and first suppresses the page break before the very
    // first one.
    const bool laidOut = layout(model, title, widths, [&](const PrintPage& page) {
        if (!first && !device.newPage())
            return false;
        first = false;
        paintPage(p, device, page);
        return true;
    });
    // The after pages are painted only when the list got through; each needs its own newPage, and
    // any failure makes the result false even when end() succeeds.
    bool more = laidOut;
    for (const PrintPage& page : after) {
        if (!more || !device.newPage()) {
            more = false;
            break;
        }
        paintPage(p, device, page);
    }
    return p.end() && more;
}

void ListPrintLayout::paintPage(QPainter& p, QPagedPaintDevice& device, const PrintPage& page) const
{
    for (const PrintItem& item : page) {
        switch (item.kind) {
        case PrintItem::Kind::Fill:
            p.fillRect(item.rect, item.color);
            break;
        case PrintItem::Kind::Outline:
            // A pen width of 0 is Qt's cosmetic pen, one device pixel wide at any resolution.
            p.setPen(QPen(item.color, 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect);
            break;
        case PrintItem::Kind::Icon:
            p.drawImage(item.rect, item.icon);
            break;
        case PrintItem::Kind::Text: {
            // The glyphs sit in the middle of the text's box: Chinese fonts
            // leave much room above their characters.
            const QFont f = printFont(item.font);
            const QRectF ink = QFontMetricsF(f, &device).tightBoundingRect(QStringLiteral("国"));
            p.setFont(f);
            p.setPen(Qt::black);
            // The ink's top and bottom are offsets from the baseline, so subtracting their mean
            // from the box's vertical centre puts the sample character's ink midpoint on that
            // centre.
            p.drawText(QPointF(item.rect.left(), item.rect.center().y() - (ink.top() + ink.bottom()) / 2), item.text);
            break;
        }
        }
    }
}

} // namespace merxa
