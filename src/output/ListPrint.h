#pragma once
// The printed form of a list: a ruled table scaled to 90 % of the page
// width, the title centred above it in 12-point underline, the header row on
// the first page only and "Page N" at the foot of every page. Laid out first
// as pages of boxes and texts (what the tests check), then painted on any
// paged device: a printer or a PDF file.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace merxa {

class ListModel;

struct PrintItem {
    enum class Kind { Fill, Outline, Text, Icon };
    enum class Font { Normal, Bold, Title };
    Kind kind = Kind::Text;
    QRectF rect;          // boxes and icons; for texts the text's top-left and size
    QColor color;         // boxes
    QString text;         // texts
    Font font = Font::Normal;
    QImage icon;          // icons
};

using PrintPage = QList<PrintItem>;

class ListPrintLayout {
public:
    // Measures with the fonts on this device (its resolution and page size).
    explicit ListPrintLayout(QPaintDevice& device);

    // Column widths in screen pixels; empty takes the model's widths. A width
    // of 0 hides the column. Every page at once (for a look at the layout).
    QList<PrintPage> layout(const ListModel& model, const QString& title, const QVector<int>& widths = {}) const;
    // The same pages one at a time: each is handed to page() as soon as it
    // is laid out, so a long list is never held twice. page() returning
    // false stops; then so does this (false).
    bool layout(const ListModel& model, const QString& title, const QVector<int>& widths,
                const std::function<bool(const PrintPage&)>& page) const;

    // The longest prefix of text followed by "..." whose width is less than
    // space, or the whole text when it fits; "..." when nothing fits.
    static QString fitText(const QString& text, double space, const std::function<double(const QString&)>& width);

    // Paints pages laid out for this device; false when the device refused.
    bool paint(QPagedPaintDevice& device, const QList<PrintPage>& pages) const;
    // Lays the list out and paints each page as it is laid out, then the
    // pages after it (a figure page).
    bool print(QPagedPaintDevice& device, const ListModel& model, const QString& title,
               const QVector<int>& widths = {}, const QList<PrintPage>& after = {}) const;
    // A page holding a picture (a chart) as wide as the list's table, at
    // most the page's height, its proportions kept.
    PrintPage figurePage(const QImage& image) const;

    double pageWidth() const { return m_pageW; }
    double pageHeight() const { return m_pageH; }
    double rowHeight() const { return 17 * m_pxY; }
    double pixelX() const { return m_pxX; }

private:
    double textWidth(const QString& text, PrintItem::Font font) const;
    double textHeight(PrintItem::Font font) const;
    void paintPage(QPainter& p, QPagedPaintDevice& device, const PrintPage& page) const;

    QPaintDevice& m_device;
    double m_pageW, m_pageH, m_pxX, m_pxY;
};

// The fonts of printed lists: a Chinese sans-serif, 9 points (the title 12,
// underlined; the header bold).
QFont printFont(PrintItem::Font font);

} // namespace merxa
