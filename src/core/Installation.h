#pragma once
// Where the running program finds its own files (skins, manual) and keeps a
// shop by default. Two layouts:
//   - run from the build tree (or a copied folder): the skins and the manual
//     lie beside the executable, and so does pos.mdb;
//   - installed (the Debian package, or any install prefix): the executable
//     in <prefix>/bin, its files in <prefix>/share/merxa, and the shop in the
//     user's data folder (~/.local/share/Merxa).
#include <QString>

namespace merxa::installation {

struct Layout {
    bool installed = false;
    QString shareDir; // holds skin/ and help/
    QString dataDir;  // the data folder when none is given
};

// The layout of an executable in programDir: installed when the skins are
// not beside it but in ../share/merxa.
Layout layoutOf(const QString& programDir);
// The running program's layout (needs a QCoreApplication).
Layout current();

// The program's version, as the build and the package give it ("2.0").
QString version();
// The running program's folder of skin/ and help/.
QString shareDir();
// The running program's data folder when none is given.
QString defaultDataDir();

} // namespace merxa::installation
