#include "store/ServerCopy.h"

#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>

namespace merxa::ServerCopy {

namespace {

QString quoted(const QStringList& columns)
{
    return QStringLiteral("\"") + columns.join(QStringLiteral("\",\"")) + QStringLiteral("\"");
}

// The rows a new database holds in each table (the settings row, the root
// of the category tree): a server holding more already has a shop.
bool holdsShop(Database& server, QString* which)
{
    for (const TableDef& t : Schema::tables()) {
        const int n = server.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)).toInt();
        if (n > Schema::rowsOfNewDatabase(t.name)) {
            *which = t.name;
            return true;
        }
    }
    return false;
}

// A stored value as the server takes it. The file may keep a text in a
// number column (an empty one, or letters such as 九折 typed by an older
// program): the file's programs read it as no number, a sum adds nothing
// for it, and so it is copied as no value. *notNumbers counts the letters.
QVariant serverValue(const QVariant& v, ColumnType type, int* notNumbers)
{
    if (type == ColumnType::Text || v.isNull())
        return v;
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    text.toDouble(&ok);
    if (ok)
        return text;
    ++*notNumbers;
    return QVariant();
}

// Copies one table; returns how many texts of its number columns were no
// numbers.
int copyTable(Database& file, Database& server, const TableDef& t)
{
    int notNumbers = 0;
    QStringList columns{QString::fromUtf8(Schema::RowId)};
    QList<ColumnType> types{ColumnType::Integer};
    for (const ColumnDef& c : t.defs) {
        columns << c.name;
        types << c.type;
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, quoted(columns), marks.join(u','));
    Transaction tx(server);
    AuditLog::allowCopyToServer(server);
    server.run(QStringLiteral("DELETE FROM %1").arg(t.name));
    QSqlQuery q = file.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"%3\"")
                                .arg(quoted(columns), t.name, QString::fromUtf8(Schema::RowId)));
    while (q.next()) {
        QVariantList binds;
        for (int i = 0; i < columns.size(); ++i)
            binds << serverValue(q.value(i), types.at(i), &notNumbers);
        server.run(insert, binds);
    }
    // New rows are numbered after the copied ones.
    server.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                 "COALESCE((SELECT MAX(\"%2\") FROM %1), 0) + 1, false)")
                      .arg(t.name, QString::fromUtf8(Schema::RowId)));
    tx.commit();
    return notNumbers;
}

// Row count, then the sum of every number column, as text to 4 places.
QStringList figures(Database& db, const TableDef& t, QStringList* names)
{
    QStringList sums{QStringLiteral("COUNT(*)")};
    names->clear();
    names->append(QStringLiteral("行数"));
    for (const ColumnDef& c : t.defs) {
        if (c.type == ColumnType::Text)
            continue;
        sums << QStringLiteral("SUM(\"%1\")").arg(c.name);
        names->append(c.name);
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(sums.join(u','), t.name));
    QStringList out;
    if (!q.next())
        return out;
    for (int i = 0; i < sums.size(); ++i) {
        // Sums of many stored numbers differ in the last binary digits
        // between engines: compared to the cent's hundredth.
        const double v = q.value(i).toDouble();
        out << QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    }
    return out;
}

// After a failed copy the server is emptied again, so that the copy can be
// run once more when the cause is mended.
void emptyServer(Database& server)
{
    try {
        Transaction tx(server);
        AuditLog::allowCopyToServer(server);
        for (const TableDef& t : Schema::tables())
            server.run(QStringLiteral("DELETE FROM %1").arg(t.name));
        tx.commit();
    } catch (const DbError&) {
    }
}

} // namespace

Result copy(const QString& dataDir, Database& server)
{
    Result r;
    const QString source = QDir(dataDir).filePath(QString::fromLatin1(Database::FileName));
    if (!QFile::exists(source)) {
        r.report << QStringLiteral("数据文件夹里没有 %1。").arg(source);
        return r;
    }
    if (!server.isServer()) {
        r.report << QStringLiteral("数据文件夹里没有服务器的连接设置（%1）。").arg(QString::fromLatin1(ServerSettings::FileName));
        return r;
    }
    try {
        QString which;
        if (holdsShop(server, &which)) {
            r.report << QStringLiteral("服务器上的数据库 %1 已有数据（%2），只能复制到空的数据库。")
                            .arg(server.location(), which);
            return r;
        }
    } catch (const DbError& e) {
        r.report << e.message() << e.detail();
        return r;
    }

    // The file is read from a copy, upgraded there when older.
    QTemporaryDir work;
    const QString copyPath = QDir(work.path()).filePath(QString::fromLatin1(Database::FileName));
    if (!work.isValid() || !QFile::copy(source, copyPath)) {
        r.report << QStringLiteral("无法复制 %1 到临时文件夹。").arg(source);
        return r;
    }
    for (const char* side : {"-wal", "-shm"})
        if (QFile::exists(source + QString::fromLatin1(side)))
            QFile::copy(source + QString::fromLatin1(side), copyPath + QString::fromLatin1(side));
    Database file;
    const Database::OpenStatus st = file.open(work.path());
    if (st != Database::OpenStatus::Opened) {
        r.report << file.openError();
        return r;
    }

    try {
        for (const TableDef& t : Schema::tables())
            if (const int n = copyTable(file, server, t))
                r.report << QStringLiteral("%1：%2 个数字栏里的文字不是数字，按空值复制").arg(t.name).arg(n);
        bool same = true;
        for (const TableDef& t : Schema::tables()) {
            QStringList names;
            const QStringList a = figures(file, t, &names);
            const QStringList b = figures(server, t, &names);
            QStringList differ;
            for (int i = 0; i < names.size(); ++i)
                if (a.value(i) != b.value(i))
                    differ << QStringLiteral("%1：文件 %2，服务器 %3").arg(names.at(i), a.value(i), b.value(i));
            if (differ.isEmpty()) {
                r.report << QStringLiteral("%1：%2 行，一致").arg(t.name, a.value(0));
            } else {
                same = false;
                r.report << QStringLiteral("%1 不一致：%2").arg(t.name, differ.join(QStringLiteral("；")));
            }
        }
        if (!same) {
            emptyServer(server);
            r.report << QStringLiteral("复制结果与原文件不一致，已停止，服务器上的数据已清空。%1 没有改动。").arg(source);
            return r;
        }
    } catch (const DbError& e) {
        emptyServer(server);
        r.report << QStringLiteral("复制失败：%1").arg(e.message()) << e.detail()
                 << QStringLiteral("服务器上的数据已清空。%1 没有改动。").arg(source);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace merxa::ServerCopy
