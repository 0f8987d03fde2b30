#pragma once
// Whether the till prints a receipt (and opens the drawer through the
// receipt printer): the setting 打印小票 and the printer it names. With 否
// nothing is printed and nothing asked. With 是 and a printer that is not
// there, the message naming it comes once per login and the till's status
// line keeps saying it; the sale itself is never held up.
#include <QString>

namespace merxa {

class Database;
class Prompt;
class Session;

class TillReceipts {
public:
    TillReceipts(Database& db, Prompt& prompt, const Session& session);

    // Reads the settings and the printers now. True when the printout may
    // go to the printer; false when it must not (否, or the printer is
    // missing: then the message, the first time this login).
    bool mayPrint();
    // The status line's text: "" while receipts print or are not wanted.
    QString notice() const;

    // The message and the status line for a missing printer.
    static QString missingMessage(const QString& printer);
    static QString missingNotice(const QString& printer);

private:
    void read();

    Database& m_db;
    Prompt& m_prompt;
    const Session& m_session;
    bool m_wanted = false;
    QString m_printer;
    bool m_present = false;
    int m_toldAt = -1; // the login the message was shown in
};

} // namespace merxa
