/*
 * Works out, from the executable's folder, where the running program's files and default data
 * folder lie; the layout functions all go through layoutOf.
 */
#include "core/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace merxa::installation {

namespace {

// A folder holds the program's files when the skin template is there.
bool holdsProgramFiles(const QString& dir)
{
    return QFileInfo::exists(QDir(dir).filePath(QStringLiteral("skin/template.qss")));
}

QString userDataDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a standard data location, the path falls back to .local/share under the home folder.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(base).filePath(QStringLiteral("Merxa"));
}

} // namespace

Layout layoutOf(const QString& programDir)
{
    // <prefix>/share/merxa seen from <prefix>/bin.
    const QString share = QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(MERXA_SHARE_FROM_BIN)));
    // The layout counts as installed only when the skin template is missing beside the executable
    // and present in the share folder. Otherwise the program folder serves for both files and
    // data.
    if (!holdsProgramFiles(programDir) && holdsProgramFiles(share))
        return {true, share, userDataDir()};
    return {false, programDir, programDir};
}

Layout current()
{
    return layoutOf(QCoreApplication::applicationDirPath());
}

QString version()
{
    return QStringLiteral(MERXA_VERSION);
}

QString shareDir()
{
    return current().shareDir;
}

QString defaultDataDir()
{
    return current().dataDir;
}

} // namespace merxa::installation
