#include "shell/Skins.h"

#include "shell/Navigation.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace merxa {

QString skinFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("skin"));
}

bool applySkin(const QString& file)
{
    QFile f(QDir(skinFolder()).filePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

bool applyDefaultSkin()
{
    return applySkin(Navigation::skins().first().file);
}

} // namespace merxa
