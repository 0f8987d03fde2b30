/*
 * Reads and writes the [server] group of server.ini in a data folder through QSettings. read
 * returns nothing when the file is absent, fills a missing port with DefaultPort and opens the
 * sealed password with SecretBox; write creates the folder, seals the password first and reports
 * the INI file's status after syncing.
 */
#include "store/ServerSettings.h"

#include "store/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace merxa {

namespace {
QString pathIn(const QString& dataDir)
{
    // The file name is a Latin-1 constant joined to the folder.
    return QDir(dataDir).filePath(QString::fromLatin1(ServerSettings::FileName));
}
} // namespace

QString ServerSettings::describe() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

bool ServerSettings::exists(const QString& dataDir)
{
    return QFile::exists(pathIn(dataDir));
}

std::optional<ServerSettings> ServerSettings::read(const QString& dataDir)
{
    if (!exists(dataDir))
        return std::nullopt;
    QSettings ini(pathIn(dataDir), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("server"));
    ServerSettings s;
    s.host = ini.value(QStringLiteral("host")).toString();
    s.port = ini.value(QStringLiteral("port"), DefaultPort).toInt();
    s.database = ini.value(QStringLiteral("database")).toString();
    s.user = ini.value(QStringLiteral("user")).toString();
    const QString sealed = ini.value(QStringLiteral("password")).toString();
    // An empty stored value stays empty without calling SecretBox, so a server without a password
    // reads back as one.
    s.password = sealed.isEmpty() ? QString() : SecretBox::open(sealed);
    return s;
}

bool ServerSettings::write(const QString& dataDir) const
{
    // The folder is made first; QSettings cannot write into a missing one.
    if (!QDir().mkpath(dataDir))
        return false;
    QString sealed;
    try {
        // Sealing happens before the file is opened, so a sealing failure returns false with
        // server.ini untouched.
        sealed = password.isEmpty() ? QString() : SecretBox::seal(password);
    } catch (const SecretBox::Error&) {
        return false;
    }
    QSettings ini(pathIn(dataDir), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("server"));
    ini.setValue(QStringLiteral("host"), host);
    ini.setValue(QStringLiteral("port"), port);
    ini.setValue(QStringLiteral("database"), database);
    ini.setValue(QStringLiteral("user"), user);
    ini.setValue(QStringLiteral("password"), sealed);
    ini.endGroup();
    // sync forces the write now so status reflects whether the file was actually written.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace merxa
