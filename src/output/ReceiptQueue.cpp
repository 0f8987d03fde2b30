/*
 * Finds the receipt printer's queue among the local print server's destinations and sends it raw
 * jobs through the CUPS API. A queue counts as raw when its make-and-model reads "Local Raw
 * Printer", or when it has none and the server holds no driver description for it. sendRawJob runs
 * the CUPS job steps in order: create, start a raw document, write the bytes, finish. A failure at
 * any step returns a Chinese reason built from CUPS's last error.
 */
#include "output/ReceiptQueue.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/ppd.h>

namespace merxa {

namespace {

// True when the print server has a driver description for the queue.
bool hasDriver(const QByteArray& name)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const char* ppd = cupsGetPPD2(CUPS_HTTP_DEFAULT, name.constData());
#pragma GCC diagnostic pop
    if (!ppd)
        return false;
    // Only whether a description exists matters here, so the temporary copy is deleted straight
    // away.
    QFile::remove(QString::fromLocal8Bit(ppd));
    return true;
}

} // namespace

std::optional<ReceiptQueue> findReceiptQueue(const QString& name)
{
    // An empty name returns none at once, without asking the print server.
    if (name.isEmpty())
        return std::nullopt;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::optional<ReceiptQueue> found;
    for (int i = 0; i < count && !found; ++i) {
        const cups_dest_t& d = dests[i];
        // Instances share their queue's name and add an instance name. Only the base destination
        // matches, and the loop stops at the first match.
        if (d.instance || QString::fromUtf8(d.name) != name)
            continue;
        ReceiptQueue q;
        q.name = name;
        q.makeAndModel = QString::fromUtf8(cupsGetOption("printer-make-and-model", d.num_options, d.options));
        // The driver check contacts the server, but only runs when make-and-model is empty.
        q.raw = q.makeAndModel == QStringLiteral("Local Raw Printer")
                || (q.makeAndModel.isEmpty() && !hasDriver(name.toUtf8()));
        found = q;
    }
    // The destination list is freed on every path. found holds QString copies, so nothing points
    // into the freed list.
    cupsFreeDests(count, dests);
    return found;
}

QString sendRawJob(const QString& queue, const QString& title, const QByteArray& data)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    // cupsCreateJob returns 0 when the server refused the job, so any id of 0 or below counts as
    // failure.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    // The reason reads cupsLastErrorString when it is called, so it reports the step that just
    // failed.
    const auto reason = [] {
        return QStringLiteral("打印服务没有接受打印任务（%1）。").arg(QString::fromUtf8(cupsLastErrorString()));
    };
    if (job <= 0)
        return reason();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // A job that was created but could not start its document is cancelled, so no empty job
        // stays queued.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return reason();
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        // After a failed write, the document request is finished first and the job then cancelled.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return reason();
    }
    // IPP statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are successes. Anything above it is an
    // error.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return reason();
    return {};
}

} // namespace merxa
