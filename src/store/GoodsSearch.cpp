#include "store/GoodsSearch.h"

#include "store/Database.h"

namespace merxa::GoodsSearch {

namespace {

// The covered goods columns and their columns in the index.
struct Covered {
    const char* goods;
    const char* index;
};
constexpr Covered kCovered[] = {{"商品编号", "编号"}, {"商品名称", "名称"}};

const char* indexColumn(const QString& column)
{
    for (const Covered& c : kCovered)
        if (column == QString::fromUtf8(c.goods))
            return c.index;
    return nullptr;
}

// ---- SQLite ---------------------------------------------------------------
// 商品检索 is a full-text table with the trigram tokenizer: for each covered
// column it holds the text itself (every 3 characters, with positions, so a
// text of 3 characters or more is found as a phrase) and, after a separator,
// the text with char(1) before, between and after its characters. A trigram
// of that second part is either char(1) c char(1) (the text holds c) or
// a char(1) b (the text holds "ab"): so 1- and 2-character texts such as
// 米粉 are one term each. Triggers keep it in step with 商品信息; it holds
// no copy of the texts (content='').
constexpr int kNumbers = 256; // 商品检索序号 holds 1..kNumbers

// The indexed value of a text column expression.
QString indexedValue(const QString& column)
{
    const QString x = QStringLiteral("coalesce(%1,'')").arg(column);
    const QString spread = QStringLiteral("char(1)||group_concat(substr(%1,n,1),char(1))||char(1)").arg(x);
    // Texts longer than the number table are spread with numbers made on
    // the spot (slower, and never met in a shop's goods).
    return QStringLiteral("%1||char(3)||coalesce(CASE WHEN length(%1)<=%2 "
                          "THEN (SELECT %3 FROM 商品检索序号 WHERE n<=length(%1)) "
                          "ELSE (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n<length(%1)) "
                          "SELECT %3 FROM r) END,'')")
        .arg(x)
        .arg(kNumbers)
        .arg(spread);
}

QString indexedValues(const QString& row)
{
    QStringList v;
    for (const Covered& c : kCovered)
        v << indexedValue(QStringLiteral("%1.\"%2\"").arg(row, QString::fromUtf8(c.goods)));
    return v.join(u',');
}

QString indexColumns()
{
    QStringList c;
    for (const Covered& k : kCovered)
        c << QString::fromUtf8(k.index);
    return c.join(u',');
}

// The triggers that keep 商品检索 in step with 商品信息.
void createSqliteTriggers(Database& db)
{
    const QString cols = indexColumns();
    const QString insertNew = QStringLiteral("INSERT INTO 商品检索 (rowid,%1) VALUES (new.rowid,%2);")
                                  .arg(cols, indexedValues(QStringLiteral("new")));
    const QString deleteOld = QStringLiteral("INSERT INTO 商品检索 (商品检索,rowid,%1) VALUES ('delete',old.rowid,%2);")
                                  .arg(cols, indexedValues(QStringLiteral("old")));
    QStringList watched;
    for (const Covered& c : kCovered)
        watched << QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.goods));
    db.exec(QStringLiteral("CREATE TRIGGER 商品检索_新增 AFTER INSERT ON 商品信息 BEGIN %1 END").arg(insertNew));
    db.exec(QStringLiteral("CREATE TRIGGER 商品检索_删除 AFTER DELETE ON 商品信息 BEGIN %1 END").arg(deleteOld));
    db.exec(QStringLiteral("CREATE TRIGGER 商品检索_修改 AFTER UPDATE OF %1 ON 商品信息 BEGIN %2 %3 END")
                .arg(watched.join(u','), deleteOld, insertNew));
}

void createSqlite(Database& db)
{
    db.exec(QStringLiteral("CREATE TABLE 商品检索序号 (n INTEGER PRIMARY KEY)"));
    db.exec(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n<%1) "
                           "INSERT INTO 商品检索序号 (n) SELECT n FROM r")
                .arg(kNumbers));
    const QString cols = indexColumns();
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE 商品检索 USING fts5(%1, tokenize='trigram case_sensitive 0', "
                           "content='', detail=full)")
                .arg(cols));
    createSqliteTriggers(db);
    db.exec(QStringLiteral("INSERT INTO 商品检索 (rowid,%1) SELECT rowid,%2 FROM 商品信息 g")
                .arg(cols, indexedValues(QStringLiteral("g"))));
}

// ---- PostgreSQL -----------------------------------------------------------
// The goods table itself carries a trigram index (pg_trgm, shipped with the
// server) on lower() of each covered column: the list's own condition
// lower(column) LIKE lower(?) is answered through it, so the server needs
// no plan of its own. Without pg_trgm on the server, or without the right
// to add it, the goods are read by a scan: the same rows, only slower.
QString serverIndexName(const Covered& c)
{
    return QStringLiteral("商品检索_%1").arg(QString::fromUtf8(c.index));
}

void createServer(Database& db)
{
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_available_extensions WHERE name='pg_trgm'")).toInt())
        return;
    // A refused extension must not end the transaction that makes the shop.
    db.exec(QStringLiteral("SAVEPOINT goods_search"));
    try {
        db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
        db.exec(QStringLiteral("RELEASE SAVEPOINT goods_search"));
    } catch (const DbError&) {
        db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT goods_search"));
        return;
    }
    for (const Covered& c : kCovered)
        db.exec(QStringLiteral("CREATE INDEX \"%1\" ON 商品信息 USING gin (lower(\"%2\") gin_trgm_ops)")
                    .arg(serverIndexName(c), QString::fromUtf8(c.goods)));
}

// A full-text string: the text in double quotes, quotes doubled.
QString quoted(const QString& s)
{
    return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The term that finds the rows holding one piece of literal text.
QString term(const QList<uint>& piece)
{
    auto text = [](uint c) { return QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1); };
    const QString one = QString(QChar(1));
    if (piece.size() == 1)
        return quoted(one + text(piece.at(0)) + one);
    if (piece.size() == 2)
        return quoted(text(piece.at(0)) + one + text(piece.at(1)));
    QString s;
    for (uint c : piece)
        s += text(c);
    return quoted(s);
}

} // namespace

bool covers(const QString& column)
{
    return indexColumn(column) != nullptr;
}

void create(Database& db)
{
    if (db.isServer())
        createServer(db);
    else
        createSqlite(db);
}

void goodsTableRebuilt(Database& db)
{
    if (!db.isServer())
        createSqliteTriggers(db);
}

bool present(const Database& db)
{
    if (db.isServer())
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname=?"),
                         {serverIndexName(kCovered[0])})
                   .toInt()
            > 0;
    return db.hasTable(QStringLiteral("商品检索"));
}

std::optional<Plan> plan(const Database& db, const QString& column, const QString& pattern)
{
    if (db.isServer() || !present(db))
        return std::nullopt; // the server's index serves the table's own condition
    return plan(column, pattern);
}

std::optional<Plan> plan(const QString& column, const QString& pattern)
{
    const char* indexed = indexColumn(column);
    if (!indexed)
        return std::nullopt;
    // The literal pieces between the wildcards: a matching text holds each.
    QList<QList<uint>> pieces{{}};
    for (const uint c : pattern.toUcs4()) {
        if (c == '%' || c == '_') {
            if (!pieces.last().isEmpty())
                pieces.append(QList<uint>());
            continue;
        }
        if (c < 4) // the index's own separators: no help there
            return std::nullopt;
        pieces.last().append(c);
    }
    QStringList terms;
    for (const QList<uint>& p : pieces)
        if (!p.isEmpty())
            terms << term(p);
    if (terms.isEmpty())
        return std::nullopt;
    Plan p;
    p.from = QStringLiteral("商品检索 CROSS JOIN 商品信息 g ON g.rowid=商品检索.rowid");
    p.rowid = QStringLiteral("商品检索.rowid");
    p.conditions << QStringLiteral("商品检索 MATCH ?") << QStringLiteral("g.\"%1\" LIKE ?").arg(column);
    p.binds << QStringLiteral("{%1} : (%2)").arg(QString::fromUtf8(indexed), terms.join(QStringLiteral(" AND ")))
            << pattern;
    return p;
}

} // namespace merxa::GoodsSearch
