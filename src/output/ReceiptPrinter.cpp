/*
 * Prints the shop's receipts, notes and slips and opens the cash drawer, all through one path in
 * printOut. printOut reads the settings row, finds the named queue and builds the lines from the
 * shop's texts. printLines then either sends ESC/POS bytes as a raw job or paints the fitted lines
 * on a receipt-sized page through a driver. Every failure ends in a prompt message and a false
 * return. The detailed reason printLines returns is not shown for prints, but the drawer's message
 * does include it.
 */
#include "output/ReceiptPrinter.h"

#include "output/ReceiptQueue.h"
#include "core/Prompt.h"
#include "store/Database.h"
#include "store/SettingsStore.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <functional>

namespace merxa {

namespace {

// The receipt printer's messages carry the program's own title.
const QString kTitle = QStringLiteral("Merxa");
const QString kPrintError = QStringLiteral("打印出错。");

// A DbError while reading the settings row shows the generic print error here, so callers just
// stop on nullopt without a message of their own.
std::optional<ReceiptShop> loadShop(Database& db, Prompt& prompt)
{
    try {
        return ReceiptShop::fromSettings(SettingsStore(db).load());
    } catch (const DbError&) {
        prompt.message(kPrintError, kTitle, Prompt::Icon::Warning);
        return std::nullopt;
    }
}

// Puts the lines on the queue; empty when they went, otherwise the reason.
QString printLines(const ReceiptQueue& queue, const QString& title, const QStringList& lines, int paperMm)
{
    // The columns follow from the paper width: 58 mm gives 32 columns and 80 mm gives 48. Both the
    // raw bytes and the painted page are laid out on that count.
    const int columns = receiptColumns(paperMm);
    if (queue.raw)
        return sendRawJob(queue.name, title, escPosDocument(lines, columns));

    // Only a queue with a driver reaches this point. The printer description comes from Qt by the
    // same exact name the print server listed.
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue.name);
    if (info.isNull())
        return QStringLiteral("打印机“%1”无法使用。").arg(queue.name);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(title);
    // Fitting happens here rather than inside paintReceipt, because the page height must count the
    // lines after wrapping, not the lines as given.
    const QStringList fitted = fitToPaper(lines, columns);
    // The page is exactly the paper wide and as tall as the fitted lines need, so the receipt
    // prints as one strip. ExactMatch keeps Qt from snapping it to the nearest standard size.
    printer.setPageSize(QPageSize(QSizeF(paperMm, receiptPageHeightMm(paperMm, int(fitted.size()))),
                                  QPageSize::Millimeter, QStringLiteral("小票"), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(kReceiptMarginMm, kReceiptMarginMm, kReceiptMarginMm, kReceiptMarginMm),
                           QPageLayout::Millimeter);
    // Three checks can fail: the printer object is invalid, painting is refused, or the printer
    // reports an error state once painting ends. Each returns the same reason naming the queue.
    if (!printer.isValid() || !paintReceipt(printer, fitted, columns) || printer.printerState() == QPrinter::Error)
        return QStringLiteral("无法把小票送到打印机“%1”。").arg(queue.name);
    return {};
}

// The shared path of both printouts: read the settings, find the queue
// (missing: the printout's message), print the lines made with the shop's
// texts, report a failure.
bool printOut(Database& db, Prompt& prompt, const std::function<QString(const ReceiptShop&)>& missing,
              const QString& title, const std::function<QStringList(const ReceiptShop&)>& lines, int paperMm)
{
    const std::optional<ReceiptShop> shop = loadShop(db, prompt);
    if (!shop)
        return false;
    const std::optional<ReceiptQueue> queue = findReceiptQueue(shop->printer);
    if (!queue) {
        prompt.message(missing(*shop), kTitle);
        return false;
    }
    // A paperMm of zero or below falls back to the shop's setting, which itself defaults to 80.
    // Any non-empty reason from printLines is replaced by the generic message.
    if (!printLines(*queue, title, lines(*shop), paperMm > 0 ? paperMm : shop->paperMm).isEmpty()) {
        prompt.message(kPrintError, kTitle, Prompt::Icon::Warning);
        return false;
    }
    return true;
}

// The printout's lines with the shop's name and phone of the settings.
template <typename Doc>
std::function<QStringList(const ReceiptShop&)> linesWithShop(Doc& doc, QStringList (*lines)(const Doc&))
{
    // The function captures the document by reference, so the document must outlive it. In each
    // caller the document is that caller's by-value parameter, which lives until printOut returns.
    // The shop's name and phone are written into the document just before its lines are made,
    // because they are only known after printOut has loaded the settings.
    return [&doc, lines](const ReceiptShop& shop) {
        doc.shopName = shop.name;
        doc.shopPhone = shop.phone;
        return lines(doc);
    };
}

// This is the missing-printer message for every printout except the receipt, and it ignores the
// shop.
QString noReceiptPrinter(const ReceiptShop&)
{
    return QStringLiteral("请先单击系统设置菜单项选择可用的小票打印机，再进行打印。");
}

} // namespace

bool printReceipt(Database& db, Prompt& prompt, Receipt receipt, int paperMm)
{
    return printOut(
        db, prompt,
        [](const ReceiptShop& shop) {
            // Only the receipt's message names the configured printer, even when that name is
            // empty.
            return QStringLiteral("名称为") + shop.printer
                   + QStringLiteral("的打印机不存在，请先单击系统设置菜单项选择可用的小票打印机，再进行打印。");
        },
        QStringLiteral("小票 ") + receipt.number,
        linesWithShop(receipt, receiptLines), paperMm);
}

bool printReceipt(Database& db, Prompt& prompt, const ReceiptSnapshot& posted, int paperMm)
{
    // The snapshot is first turned into a Receipt, so both overloads print through the same lines.
    return printReceipt(db, prompt, receiptOfSale(posted), paperMm);
}

bool printDeliveryNote(Database& db, Prompt& prompt, DeliveryNote note, int paperMm)
{
    return printOut(
        db, prompt,
        [](const ReceiptShop& shop) { return noReceiptPrinter(shop); },
        QStringLiteral("送货单 ") + note.number,
        linesWithShop(note, deliveryNoteLines), paperMm);
}

bool printShiftSlip(Database& db, Prompt& prompt, ShiftSlip slip, int paperMm)
{
    return printOut(db, prompt, noReceiptPrinter, QStringLiteral("交班单 ") + slip.number,
                    linesWithShop(slip, shiftSlipLines), paperMm);
}

bool printTopUpSlip(Database& db, Prompt& prompt, TopUpSlip slip, int paperMm)
{
    return printOut(db, prompt, noReceiptPrinter, QStringLiteral("储值充值 ") + slip.number,
                    linesWithShop(slip, topUpSlipLines), paperMm);
}

// The drawer is opened by printing nothing: it follows the same settings and queue lookup as a
// printout.
bool openCashDrawer(Database& db, Prompt& prompt)
{
    const std::optional<ReceiptShop> shop = loadShop(db, prompt);
    if (!shop)
        return false;
    if (!findReceiptQueue(shop->printer)) {
        prompt.message(QStringLiteral("名称为") + shop->printer
                           + QStringLiteral("的打印机不存在，钱箱无法打开。请先单击系统设置菜单项选择可用的小票打印机。"),
                       kTitle);
        return false;
    }
    // The pulse always goes as a raw job, whether or not the queue has a driver. It uses the
    // configured name, which equals the found queue's name because the match is exact.
    const QString failure = sendRawJob(shop->printer, QStringLiteral("钱箱"), escPosDrawerPulse());
    if (!failure.isEmpty()) {
        prompt.message(QStringLiteral("钱箱没有打开：") + failure, kTitle, Prompt::Icon::Warning);
        return false;
    }
    return true;
}

} // namespace merxa
