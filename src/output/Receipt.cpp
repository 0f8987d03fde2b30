/*
 * Builds the text of four printouts, a sale receipt, a shift slip, a top-up slip and a delivery
 * note, as lists of lines, then either encodes them as an ESC/POS byte stream or paints them on a
 * paged device. Both paths share one width model: ASCII counts as one column, every other
 * character as two, and 58 mm paper holds 32 columns, any other 48. fitToPaper expands tabs and
 * wraps lines to that width before escPosDocument converts each to GB18030, and paintReceipt sizes
 * its monospace font so the given number of columns fills the device width.
 */
#include "output/Receipt.h"

#include "store/Format.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cerrno>
#include <iconv.h>

namespace merxa {

namespace {

// The opening rule is one dash shorter than the closing one; fitToPaper cuts both to the paper's
// columns.
const QString kRule37 = QString(37, u'-');
const QString kRule38 = QString(38, u'-');
const QString kThanks = QStringLiteral("    谢谢惠顾，欢迎再次光临！");

QString stamp(const QDateTime& time)
{
    // An invalid time, such as one whose date or time string did not parse in receiptOfSale,
    // prints as the current time.
    return (time.isValid() ? time : QDateTime::currentDateTime()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The item block both printouts share: heading, rule, two lines per item,
// rule.
void appendItems(QStringList& out, const QList<ReceiptItem>& items)
{
    out << QStringLiteral("  商品名称\t数量\t金额") << kRule37;
    for (const ReceiptItem& item : items) {
        out << item.name;
        out << item.code + u'\t' + item.quantity.toString() + u'\t' + item.amount.toString();
    }
    out << kRule38;
}

int charWidth(char32_t c)
{
    // Every non-ASCII character, not only CJK, counts as two columns.
    return c < 0x80 ? 1 : 2;
}

bool isRule(const QString& line)
{
    // An empty line is not a rule.
    return !line.isEmpty() && line.count(u'-') == line.size();
}

// Ratios of the receipt font to its size: the advance of an ASCII character
// and the line spacing.
struct FontRatios {
    double advance;
    double lineSpacing;
};

QFont receiptFont()
{
    QFont font(receiptFontFamily());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

FontRatios fontRatios()
{
    QFont font = receiptFont();
    // Measuring at 1000 pixels makes the ratios independent of size: an advance of 600 pixels for
    // '0' would give 0.6.
    font.setPixelSize(1000);
    const QFontMetricsF m(font);
    return {m.horizontalAdvance(u'0') / 1000.0, m.lineSpacing() / 1000.0};
}

} // namespace

ReceiptShop ReceiptShop::fromSettings(const QVariantMap& settings)
{
    ReceiptShop shop;
    shop.name = settings.value(QStringLiteral("店铺名称")).toString();
    shop.phone = settings.value(QStringLiteral("店铺联系电话")).toString();
    shop.printer = settings.value(QStringLiteral("小票打印机名称")).toString();
    // Only a width of exactly 58 selects 58 mm paper; any other value, a missing one included,
    // gives 80.
    shop.paperMm = toNumber(settings.value(QStringLiteral("小票纸宽"))) == 58 ? 58 : 80;
    return shop;
}

Receipt receiptOfSale(const ReceiptSnapshot& posted)
{
    Receipt r;
    r.number = posted.number;
    r.items = posted.lines;
    r.totalQuantity = posted.totalQuantity;
    r.total = posted.figures.total;
    r.discount = posted.figures.discount;
    r.due = posted.figures.due;
    r.paid = posted.figures.paid;
    r.change = posted.change;
    r.payments = posted.payments;
    // The stored balance stays unset unless the sale shows it, and receiptLines then leaves its
    // line out.
    if (posted.showsStoredBalance)
        r.storedBalance = posted.storedBalance;
    r.cashier = posted.operatorName;
    // Only the first ten characters of the date are parsed, so a date that also carries a time
    // still reads.
    r.time = QDateTime(QDate::fromString(posted.date.left(10), QStringLiteral("yyyy-MM-dd")),
                       QTime::fromString(posted.time, QStringLiteral("HH:mm:ss")));
    return r;
}

QStringList receiptLines(const Receipt& r)
{
    QStringList out;
    out << QStringLiteral("     欢迎光临") + r.shopName << QString() << QStringLiteral("单号：") + r.number << QString();
    appendItems(out, r.items);
    out << QStringLiteral("数量：") + r.totalQuantity.toString()
        << QStringLiteral("合计金额：") + r.total.toText()
        << QStringLiteral("优惠金额：") + r.discount.toText()
        << QStringLiteral("应收金额：") + r.due.toText()
        << QStringLiteral("付款金额：") + r.paid.toText()
        << QStringLiteral("找回金额: ") + r.change.toText();
    // A sale paid otherwise than all in cash lists how.
    const bool plainCash = r.payments.isEmpty()
                           || (r.payments.size() == 1 && r.payments.first().method == payments::kCash);
    if (!plainCash)
        for (const Payment& p : r.payments)
            out << QStringLiteral("  ") + p.method + QStringLiteral("：") + p.amount.rounded(2).toString();
    if (r.storedBalance)
        out << QStringLiteral("储值余额：") + r.storedBalance->rounded(2).toString();
    out << QStringLiteral("收银员：") + r.cashier
        << QStringLiteral("时间：") + stamp(r.time)
        << QStringLiteral("服务电话：") + r.shopPhone
        << QString() << kThanks;
    return out;
}

QStringList shiftSlipLines(const ShiftSlip& s)
{
    auto money = [](Decimal d) { return d.rounded(2).toString(); };
    QStringList out;
    out << QStringLiteral("     交班单 ") + s.shopName << QString() << QStringLiteral("班次：") + s.number
        << QStringLiteral("收银台：") + s.till << QStringLiteral("收银员：") + s.cashier
        << QStringLiteral("开班：") + s.opened << QStringLiteral("交班：") + s.closed << kRule37
        << QStringLiteral("备用金：\t\t") + money(s.cashFloat) << QStringLiteral("现金收入：\t\t") + money(s.cashIn)
        << QStringLiteral("找零：\t\t") + money(s.change) << QStringLiteral("现金退款：\t\t") + money(s.cashRefunds)
        << QStringLiteral("现金支出：\t\t") + money(s.payouts) << QStringLiteral("应有现金：\t\t") + money(s.expected)
        << QStringLiteral("实点现金：\t\t") + money(s.counted) << QStringLiteral("差额：\t\t") + money(s.difference)
        << kRule37 << QStringLiteral("各付款方式实收：");
    for (const Payment& p : s.takings)
        out << QStringLiteral("  ") + p.method + QStringLiteral("\t\t") + money(p.amount);
    out << kRule37 << QStringLiteral("交班人：") + s.closedBy << QString() << QStringLiteral("签字：");
    return out;
}

QStringList topUpSlipLines(const TopUpSlip& s)
{
    auto money = [](Decimal d) { return d.rounded(2).toString(); };
    return {QStringLiteral("     储值充值 ") + s.shopName,
            QString(),
            QStringLiteral("单号：") + s.number,
            QStringLiteral("会员卡号：") + s.card,
            QStringLiteral("会员名称：") + s.memberName,
            QStringLiteral("充值金额：") + money(s.amount),
            QStringLiteral("付款方式：") + s.method,
            QStringLiteral("充值前余额：") + money(s.before),
            QStringLiteral("充值后余额：") + money(s.after),
            QStringLiteral("操作员：") + s.operatorName,
            QStringLiteral("时间：") + s.date + QLatin1Char(' ') + s.time,
            QStringLiteral("服务电话：") + s.shopPhone,
            QString(),
            kThanks};
}

QStringList deliveryNoteLines(const DeliveryNote& n)
{
    QStringList out;
    out << QStringLiteral("     欢迎光临") + n.shopName << QString() << QStringLiteral("单号：") + n.number
        << QStringLiteral("客户名称： ") + n.customerName << QStringLiteral("客户电话： ") + n.customerPhone
        << QStringLiteral("客户地址： ") + n.address << QString();
    appendItems(out, n.items);
    out << QStringLiteral("合计数量： ") + n.totalQuantity.toString()
        << QStringLiteral("商品金额： ") + n.goodsAmount.toString()
        << QStringLiteral("送货费：   ") + n.fee.toString()
        << QStringLiteral("合计金额： ") + (n.goodsAmount.rounded(2) + n.fee.rounded(2)).toText()
        << QStringLiteral("送货人：   ") + n.deliverer
        << QStringLiteral("开票人：   ") + n.issuer
        << QStringLiteral("时间：     ") + stamp(n.time)
        << QStringLiteral("服务电话： ") + n.shopPhone
        << QString() << kThanks;
    return out;
}

int receiptColumns(int paperMm)
{
    return paperMm == 58 ? 32 : 48;
}

int printWidth(const QString& text)
{
    int width = 0;
    for (char32_t c : text.toUcs4())
        width += charWidth(c);
    return width;
}

QStringList fitToPaper(const QStringList& lines, int columns)
{
    // Tab stops sit at half and three quarters of the width: 16 and 24 on 32 columns, 24 and 36 on
    // 48.
    const int stops[] = {columns / 2, columns * 3 / 4};
    QStringList out;
    for (const QString& line : lines) {
        if (isRule(line)) {
            out << line.left(columns);
            continue;
        }
        // Tabs first, on the whole line.
        QString expanded;
        int col = 0;
        for (char32_t c : line.toUcs4()) {
            if (c == U'\t') {
                // A tab past the last stop moves one column. On 32 columns "备用金：\t\t" ends its
                // four characters at column 8, the tabs move to 16 then 24, and the amount starts
                // there.
                int to = col + 1;
                for (int stop : stops)
                    if (stop > col) {
                        to = stop;
                        break;
                    }
                expanded += QString(to - col, u' ');
                col = to;
            } else {
                expanded += QString::fromUcs4(&c, 1);
                col += charWidth(c);
            }
        }
        // Then the pieces that fit on the paper.
        QString piece;
        int width = 0;
        for (char32_t c : expanded.toUcs4()) {
            // A character that would cross the edge starts the next piece, so a double-width
            // character is never split; an empty line gives one empty piece, keeping blank lines.
            if (width + charWidth(c) > columns) {
                out << piece;
                piece.clear();
                width = 0;
            }
            piece += QString::fromUcs4(&c, 1);
            width += charWidth(c);
        }
        out << piece;
    }
    return out;
}

QByteArray toGb18030(const QString& text)
{
    const QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    // Without the converter the UTF-8 bytes are sent unchanged.
    if (cd == iconv_t(-1))
        return in;
    // GB18030 takes one, two or four bytes per character, never more than twice its UTF-8 length,
    // so this buffer holds any conversion.
    QByteArray out(in.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) { // not UTF-8: cannot happen for a QString; give '?'
            ++src;
            --srcLeft;
            *dst++ = '?';
            --dstLeft;
        } else {
            // Any other error ends the conversion, keeping what was written so far.
            break;
        }
    }
    iconv_close(cd);
    out.truncate(int(dst - out.data()));
    return out;
}

QByteArray escPosDocument(const QStringList& lines, int columns)
{
    QByteArray out("\x1b\x40\x1c\x26", 4); // ESC @ initialise, FS & Chinese mode
    for (const QString& line : fitToPaper(lines, columns))
        out += toGb18030(line) + '\n';
    out += QByteArray("\x1b\x64\x04", 3);  // ESC d 4: feed past the cutter
    out += QByteArray("\x1d\x56\x01", 3);  // GS V 1: cut
    return out;
}

QByteArray escPosDrawerPulse()
{
    return QByteArray("\x1b\x70\x00\x19\xfa", 5);
}

QString receiptFontFamily()
{
    return QStringLiteral("Noto Sans Mono CJK SC");
}

double receiptPageHeightMm(int paperMm, int lineCount)
{
    const FontRatios r = fontRatios();
    // One character is the printable width divided by the columns; dividing by the advance ratio
    // gives the font size and multiplying by the line-spacing ratio the line height, so the page
    // holds lineCount lines plus both margins.
    const double charMm = (paperMm - 2 * kReceiptMarginMm) / receiptColumns(paperMm);
    return 2 * kReceiptMarginMm + lineCount * charMm / r.advance * r.lineSpacing;
}

bool paintReceipt(QPagedPaintDevice& device, const QStringList& fittedLines, int columns)
{
    const FontRatios r = fontRatios();
    QFont font = receiptFont();
    // The pixel size makes columns ASCII advances span the device width exactly, and is then
    // turned into points at the device's vertical resolution.
    const double pixelSize = device.width() / double(columns) / r.advance;
    font.setPointSizeF(pixelSize * 72.0 / device.logicalDpiY());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(font);
    const QFontMetricsF m(font, &device);
    const double lineHeight = m.lineSpacing();
    double y = 0;
    for (const QString& line : fittedLines) {
        // A line may overshoot the page height by up to half a unit before a new page starts.
        if (y + lineHeight > device.height() + 0.5) {
            if (!device.newPage())
                return false;
            y = 0;
        }
        painter.drawText(QPointF(0, y + m.ascent()), line);
        y += lineHeight;
    }
    return painter.end();
}

} // namespace merxa
