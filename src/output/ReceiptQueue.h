#pragma once
// The receipt printer's queue on the local print server: found by its exact
// name, told apart as raw (bytes go to the device unchanged, the usual thermal
// receipt printer) or with a driver, and fed raw jobs.
#include <QByteArray>
#include <QString>
#include <optional>

namespace merxa {

struct ReceiptQueue {
    QString name;
    QString makeAndModel;
    bool raw = false;
};

// The installed queue whose name equals name exactly (letter case counts);
// none for an empty name or when the print server has no such queue.
std::optional<ReceiptQueue> findReceiptQueue(const QString& name);

// Sends the bytes to the queue as one raw job under the title. Empty when the
// print server took the job, otherwise the reason in Chinese.
QString sendRawJob(const QString& queue, const QString& title, const QByteArray& data);

} // namespace merxa
