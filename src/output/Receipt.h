#pragma once
// The retail receipt and the delivery note: what they print (a snapshot taken
// when the document is stored), their lines, and those lines fitted to the
// paper of a receipt printer, as ESC/POS bytes for a raw queue or painted on a
// receipt-wide page for a queue with a driver.
#include "core/Decimal.h"
#include "core/Payments.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QPagedPaintDevice;

namespace merxa {

// One goods line of a printout, in list order.
struct ReceiptItem {
    QString code;        // 商品编号
    QString name;        // 商品名称
    Decimal quantity; // 数量
    Decimal amount;   // 金额
};

// The shop's texts of 系统设置, read at every print.
struct ReceiptShop {
    QString name;    // 店铺名称
    QString phone;   // 店铺联系电话
    QString printer; // 小票打印机名称
    int paperMm = 80; // 小票纸宽 when the shop has that setting
    // The texts of a loaded settings row (empty texts when it has none).
    static ReceiptShop fromSettings(const QVariantMap& settings);
};

// A posted retail sale or return as its receipt prints it.
struct Receipt {
    QString number;            // 单号
    QList<ReceiptItem> items;
    Decimal totalQuantity;     // 总数量
    Decimal total;             // 合计金额
    Decimal discount;          // 优惠金额
    Decimal due;               // 应收金额
    Decimal paid;              // 付款金额
    Decimal change;            // 找回金额
    QVector<Payment> payments; // by method; printed when not a plain cash payment
    std::optional<Decimal> storedBalance; // the member's stored value after the sale
    QString cashier;           // the current user
    QDateTime time;            // when the sale was posted; invalid: the time of printing
    QString shopName, shopPhone;
};

// A delivery sale as its note prints it.
struct DeliveryNote {
    QString number;
    QString customerName, customerPhone, address; // 客户名称, 客户电话, 送货地址
    QList<ReceiptItem> items;
    Decimal totalQuantity;     // 总数量
    Decimal goodsAmount;       // 总金额
    Decimal fee;               // 送货费
    QString deliverer;         // 送货人
    QString issuer;            // the current user
    QDateTime time;
    QString shopName, shopPhone;
};

// A closed shift as its slip prints it.
struct ShiftSlip {
    QString number, till, cashier, opened, closed, closedBy;
    Decimal cashFloat, cashIn, change, cashRefunds, payouts, expected, counted, difference;
    QVector<Payment> takings; // per method, amount = net takings
    QString shopName, shopPhone;
};
QStringList shiftSlipLines(const ShiftSlip& slip);

// A stored-value top-up as its receipt prints it.
struct TopUpSlip {
    QString number, card, memberName, method, operatorName, date, time;
    Decimal amount, before, after;
    QString shopName, shopPhone;
};
QStringList topUpSlipLines(const TopUpSlip& slip);

// What the receipt printer needs of a sale or return the till has just
// posted, taken after the commit.
struct ReceiptSnapshot {
    QString kind;          // "零售" / "零售退货"
    QString number, date, time, operatorName, customer;
    QString memberCard, memberName, memberType;
    double memberPoints = 0; // the member's points after this document
    QList<ReceiptItem> lines;
    Decimal totalQuantity;
    // The settlement's figures: 合计金额, 优惠金额, 应付金额, 付款金额.
    struct Figures {
        Decimal total, discount, due, paid;
    } figures;
    Decimal debt, change;
    QVector<Payment> payments;     // by method, as stored
    Decimal storedBalance;         // the member's stored value after it
    bool showsStoredBalance = false; // the sale moved stored value
};

// The receipt of a sale or return the till has just posted.
Receipt receiptOfSale(const ReceiptSnapshot& posted);

// The receipt's text lines in print order; an item line separates code,
// quantity and amount by tabs. The line figures print as "0.00", the
// settlement figures as plain numbers (125.5, 110).
QStringList receiptLines(const Receipt& receipt);
QStringList deliveryNoteLines(const DeliveryNote& note);

// Characters per line: 32 on 58 mm paper, 48 on 80 mm paper.
int receiptColumns(int paperMm);
// Columns a text takes on a receipt printer in Chinese mode: one per ASCII
// character, two per any other character.
int printWidth(const QString& text);
// The lines as they go on paper of that many columns: tabs move to the stops
// at one half and three quarters of the line, a line wider than the paper
// goes on over the next lines (a wide character is never split), and a rule
// of hyphens wider than the paper is cut to its width.
QStringList fitToPaper(const QStringList& lines, int columns);

// The text in GB18030, the encoding of Chinese receipt printers.
QByteArray toGb18030(const QString& text);
// A whole printout for a raw receipt printer: initialise, Chinese mode, the
// fitted lines in GB18030 each ended by a line feed, a feed and a cut.
QByteArray escPosDocument(const QStringList& lines, int columns);
// The cash drawer's opening pulse (ESC p 0 25 250).
QByteArray escPosDrawerPulse();

// The receipt font: monospaced Chinese, an ASCII character half as wide as a
// Chinese one.
QString receiptFontFamily();
// Paints fitted lines on receipt-wide pages of the device in the receipt
// font, sized so that a line of that many columns fills the printable width.
// The device's page size must already be set (receiptPageHeightMm gives the
// height that holds every line). False when the device refused.
bool paintReceipt(QPagedPaintDevice& device, const QStringList& fittedLines, int columns);
// Height in millimetres of a page that holds that many lines at the size
// paintReceipt chooses for that paper.
double receiptPageHeightMm(int paperMm, int lineCount);
// The margin on every side of a receipt page, in millimetres.
inline constexpr double kReceiptMarginMm = 2.0;

} // namespace merxa
