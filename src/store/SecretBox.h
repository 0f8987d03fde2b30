#pragma once
// Secrets kept in pos.mdb (the mail password) are sealed with a key that
// lives outside the database, in the user's configuration folder, so the
// database file and its backups never hold them in clear.
#include <QString>
#include <stdexcept>

namespace merxa::SecretBox {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The folder of the key file: $MERXA_CONFIG_DIR when set, else the user's
// configuration folder for Merxa (~/.config/Merxa).
QString configDir();
// The key file, created (mode 0600) on first use.
QString keyFilePath();

// True when the stored text is a sealed value.
bool isSealed(const QString& stored);
// Seals a text; throws Error when the key cannot be read or created.
QString seal(const QString& plain);
// Opens a sealed value; a text that is not sealed is returned as it is
// (values from before sealing). Throws Error when the key is missing or the
// value was sealed with another key or altered.
QString open(const QString& stored);

} // namespace merxa::SecretBox
