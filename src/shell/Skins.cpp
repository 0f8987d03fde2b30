/*
 * Builds the program's style sheet by filling the ${key} slots of template.qss with the values of
 * one palette file from skinFolder(), then sets it on the whole application. readText loads each
 * file as UTF-8, skinStyleSheet does the substitution and collects the keys the palette lacks, and
 * applySkin gives up before touching the look if either file cannot be read or any key is missing.
 */
#include "shell/Skins.h"

#include "core/Installation.h"
#include "shell/Navigation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace merxa {

namespace {

QString readText(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

QString skinFolder()
{
    return QDir(installation::shareDir()).filePath(QStringLiteral("skin"));
}

QString skinStyleSheet(const QString& templateText, const QString& paletteText, QStringList* missing)
{
    QHash<QString, QString> values;
    // Lines without "=", blank lines and "#" lines are skipped; a key given twice keeps its last
    // value, since insert replaces the earlier one.
    for (const QString& line : paletteText.split(u'\n')) {
        const QString l = line.trimmed();
        const qsizetype eq = l.indexOf(u'=');
        if (l.isEmpty() || l.startsWith(u'#') || eq < 0)
            continue;
        values.insert(l.left(eq).trimmed(), l.mid(eq + 1).trimmed());
    }
    static const QRegularExpression key(QStringLiteral("\\$\\{(\\w+)\\}"));
    QString out;
    qsizetype at = 0;
    // Copies the text between matches unchanged and puts each key's value in place of its slot:
    // template "a{color:${bg}}" with palette line "bg = red" gives "a{color:red}". Only word
    // characters form a key.
    for (auto it = key.globalMatch(templateText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += templateText.mid(at, m.capturedStart() - at);
        const QString k = m.captured(1);
        if (!values.contains(k) && missing && !missing->contains(k))
            *missing << k;
        out += values.value(k);
        at = m.capturedEnd();
    }
    return out + templateText.mid(at);
}

bool applySkin(const QString& paletteFile)
{
    bool ok = false;
    const QString sheet = readText(QDir(skinFolder()).filePath(QStringLiteral("template.qss")), &ok);
    if (!ok)
        return false;
    const QString palette = readText(QDir(skinFolder()).filePath(paletteFile), &ok);
    if (!ok)
        return false;
    QStringList missing;
    const QString styleSheet = skinStyleSheet(sheet, palette, &missing);
    if (!missing.isEmpty())
        return false;
    qApp->setStyleSheet(styleSheet);
    return true;
}

bool applyDefaultSkin()
{
    // Takes the first entry of Navigation::skins(), so that list must not be empty.
    return applySkin(Navigation::skins().first().file);
}

} // namespace merxa
