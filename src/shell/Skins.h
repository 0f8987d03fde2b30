#pragma once
// Skins: one Qt style sheet template and a palette per skin, in the "skin"
// folder of the program's files (beside it in the build tree, under
// share/merxa installed).
#include <QString>
#include <QStringList>

namespace merxa {

QString skinFolder();
// The template with each ${key} replaced by the palette's value of key
// (palette lines "key = value"; "#" starts a comment line). Keys the palette
// lacks are listed in *missing and left empty.
QString skinStyleSheet(const QString& templateText, const QString& paletteText, QStringList* missing = nullptr);
// Applies the skin of a palette file of that folder to the whole program;
// false (and the look unchanged) when a file cannot be read or the palette
// lacks a value.
bool applySkin(const QString& paletteFile);
// The skin every start begins with (中国红).
bool applyDefaultSkin();

} // namespace merxa
