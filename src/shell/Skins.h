#pragma once
// Skins: Qt style sheets in the "skin" folder beside the program.
#include <QString>

namespace merxa {

QString skinFolder();
// Applies a skin file of that folder to the whole program; false (and the
// look unchanged) when the file cannot be read.
bool applySkin(const QString& file);
// The skin every start begins with (中国红).
bool applyDefaultSkin();

} // namespace merxa
