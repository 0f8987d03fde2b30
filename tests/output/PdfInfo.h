#pragma once
// A PDF as the independent pdfinfo tool reads it.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace merxa::test {

// What pdfinfo prints of the file; empty when it cannot read it.
inline QString pdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages; -1 when the file is no PDF pdfinfo reads.
inline int pdfPages(const QString& path)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(path));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace merxa::test
