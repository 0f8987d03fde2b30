#pragma once
// The connection to a shop's database server, kept as server.ini in the
// data folder. A data folder holding it opens the server; one without it
// opens pos.mdb. The password is sealed with the key kept outside the data
// folder (SecretBox), like the mail password.
#include <QString>
#include <optional>

namespace merxa {

struct ServerSettings {
    static constexpr const char* FileName = "server.ini";
    static constexpr int DefaultPort = 5432;

    QString host;
    int port = DefaultPort;
    QString database;
    QString user;
    QString password; // in clear while in memory

    // "host:port/database", for the login window and messages.
    QString describe() const;

    // The settings of a data folder; nothing when it holds none. Throws
    // SecretBox::Error when the password cannot be opened.
    static std::optional<ServerSettings> read(const QString& dataDir);
    static bool exists(const QString& dataDir);
    // Writes server.ini (the password sealed); false when it cannot.
    bool write(const QString& dataDir) const;
};

} // namespace merxa
