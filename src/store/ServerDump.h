#pragma once
// Backup and restore of a server database with the server's own tools:
// pg_dump writes a custom-format file, pg_restore --clean reads one back.
// The password goes to them through the environment (PGPASSWORD), never on
// the command line; the arguments are a list, no shell reads them.
#include <QString>

namespace merxa {

struct ServerSettings;

namespace ServerDump {

// The tool's path: on the PATH, else Debian's PostgreSQL 15 folder.
QString tool(const QString& name);
// True when the file begins like a pg_dump custom-format file.
bool isDumpFile(const QString& path);
// Writes the whole database to path; false with the reason in *error.
bool dump(const ServerSettings& server, const QString& path, QString* error);
// Replaces the database's tables with those of the file, all in one
// transaction; false with the reason in *error (the data left as it was).
bool restore(const ServerSettings& server, const QString& path, QString* error);

} // namespace ServerDump
} // namespace merxa
