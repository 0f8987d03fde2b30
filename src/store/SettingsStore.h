#pragma once
// The one row of 系统设置 (信息编号 'NO1').
#include <QString>
#include <QVariantMap>

namespace merxa {

class Database;

class SettingsStore {
public:
    explicit SettingsStore(Database& db) : m_db(db) {}

    // The default texts of a new shop's settings row, keyed by column.
    static QVariantMap defaults();

    bool hasRow() const;
    // The row 'NO1' by column; empty when there is none.
    QVariantMap load() const;
    // One column of the row, trimmed; empty when there is no row.
    QString value(const QString& column) const;
    // The receipt paper's width in millimetres (小票纸宽): 58 or 80; 80 when
    // there is no row or the stored value is neither.
    int receiptPaperWidth() const;
    // Updates the given columns of the row 'NO1'; returns false when there
    // is no such row (nothing is then stored).
    bool update(const QVariantMap& values) const;
    // Creates the row with its defaults when it is missing.
    void ensureRow() const;

private:
    Database& m_db;
};

} // namespace merxa
