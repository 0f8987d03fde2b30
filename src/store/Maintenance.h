#pragma once
// Whole-database operations: initialise, back up, restore.
#include <QDate>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;

class Maintenance {
public:
    explicit Maintenance(Database& db) : m_db(db) {}

    // Tables emptied by initialise, in order; users, the category tree, the
    // attribute lists and member types are kept.
    static const QStringList& initialisedTables();

    // Empties the business tables in one transaction, then writes the
    // settings row 'NO1' anew with its defaults.
    void initialise();

    // folder + "pos" + date + ".mdb".
    static QString backupFilePath(const QString& folder, const QDate& date);

    // A consistent copy of the open database into the folder (created when
    // missing), replacing that day's earlier copy. On failure returns false
    // with a Chinese reason in *error.
    bool backup(const QString& folder, const QDate& date, QString* target, QString* error);

    // True when the file is a Merxa database this program can open.
    static bool isMerxaDatabase(const QString& path, QString* reason = nullptr);

    // Replaces the open database with the chosen file after checking it; the
    // replaced data is kept beside pos.mdb as a dated copy (*keptCopy). On
    // failure the open database is left as it was.
    bool restore(const QString& source, QString* keptCopy, QString* error);

private:
    Database& m_db;
};

} // namespace merxa
