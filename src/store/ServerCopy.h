#pragma once
// Moves a shop from its file to a server: every table of pos.mdb copied
// into an empty server database, one transaction per table, then checked
// (row counts and the sums of every money and quantity column on both
// sides). pos.mdb itself is never written: an older file is upgraded in a
// temporary copy first.
#include <QString>
#include <QStringList>

namespace merxa {

class Database;

namespace ServerCopy {

struct Result {
    bool ok = false;
    QStringList report; // one line per table checked, then what went wrong
};

// Copies dataDir/pos.mdb into the server open in server, which must hold
// no shop data yet (a new database, or one only just created).
Result copy(const QString& dataDir, Database& server);

} // namespace ServerCopy
} // namespace merxa
