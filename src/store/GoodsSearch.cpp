#include "store/GoodsSearch.h"

#include "store/Database.h"

namespace merxa::GoodsSearch {

namespace {

// The goods columns the index covers and their columns in it.
struct Covered {
    const char* goods;
    const char* index;
};
const Covered kName{"商品名称", "名称"};
const Covered kCode{"商品编号", "编号"};

// ---- SQLite ---------------------------------------------------------------
// 商品检索 is a full-text table with the trigram tokenizer: for each column
// it covers it holds the text itself (every 3 characters, with positions, so
// a text of 3 characters or more is found as a phrase) and, after a
// separator, the text with char(1) before, between and after its
// characters. A trigram of that second part is either char(1) c char(1)
// (the text holds c) or a char(1) b (the text holds "ab"): so 1- and
// 2-character texts such as 米粉 are one term each. (Earlier programs
// made it over 商品编号 too.)
//
// Codes are digits and a few letters: their trigrams ("691", "000") are in
// nearly every row, and a phrase of them is checked row by row. So
// 商品编号检索 holds for every code each of its pieces of 1 to
// kPiece characters as one term (written in hexadecimal, so that any
// character is a term character): a text of up to kPiece characters is one
// term, a longer one a few pieces of kPiece characters of it, each term a
// list of rows read in rowid order, the rarest deciding how far to skip.
//
// Triggers keep both in step with 商品信息; they hold no copy of the texts
// (content='').
constexpr int kNumbers = 256; // 商品检索序号 holds 1..kNumbers
constexpr int kPiece = 6;

const char* const kNames = "商品检索";
const char* const kCodes = "商品编号检索";

QString columnOf(const QString& row, const Covered& c)
{
    return QStringLiteral("%1.\"%2\"").arg(row, QString::fromUtf8(c.goods));
}

// The value `perPosition` makes from the text x at each position n, joined
// by `separator` for n = 1..length(x). Texts longer than the number table
// are walked with numbers made on the spot (slower, and never met in a
// shop's goods).
QString overPositions(const QString& perPosition, const QString& separator)
{
    const QString joined = QStringLiteral("group_concat(%1,%2)").arg(perPosition, separator);
    return QStringLiteral("CASE WHEN length(x)<=%1 "
                          "THEN (SELECT %2 FROM 商品检索序号 WHERE n<=length(x)) "
                          "ELSE (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n<length(x)) "
                          "SELECT %2 FROM r) END")
        .arg(kNumbers)
        .arg(joined);
}

// The indexed value of a name column expression.
QString nameValue(const QString& column)
{
    const QString spread = overPositions(QStringLiteral("substr(x,n,1)"), QStringLiteral("char(1)"));
    return QStringLiteral("(SELECT x||char(3)||coalesce(char(1)||(%1)||char(1),'') FROM (SELECT coalesce(%2,'') AS x))")
        .arg(spread, column);
}

// The indexed value of a code column expression: its pieces as terms.
QString codeValue(const QString& column)
{
    QStringList pieces;
    for (int length = 1; length <= kPiece; ++length)
        pieces << QStringLiteral("hex(substr(x,n,%1))").arg(length);
    return QStringLiteral("(SELECT %1 FROM (SELECT lower(coalesce(%2,'')) AS x))")
        .arg(overPositions(pieces.join(QStringLiteral("||' '||")), QStringLiteral("' '")), column);
}

// A full-text table over covered goods columns, with the triggers that keep
// it in step with 商品信息, filled from the goods stored.
void createIndex(Database& db, const QString& table, const QList<Covered>& covered, const QString& tokenizer,
                 QString (*value)(const QString&))
{
    QStringList cols, watched;
    auto values = [&](const QString& row) {
        QStringList v;
        for (const Covered& c : covered)
            v << value(columnOf(row, c));
        return v.join(u',');
    };
    for (const Covered& c : covered) {
        cols << QString::fromUtf8(c.index);
        watched << QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.goods));
    }
    const QString columns = cols.join(u',');
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, %3, content='')").arg(table, columns, tokenizer));
    const QString insertNew = QStringLiteral("INSERT INTO %1 (rowid,%2) VALUES (new.rowid,%3);")
                                  .arg(table, columns, values(QStringLiteral("new")));
    const QString deleteOld = QStringLiteral("INSERT INTO %1 (%1,rowid,%2) VALUES ('delete',old.rowid,%3);")
                                  .arg(table, columns, values(QStringLiteral("old")));
    db.exec(QStringLiteral("CREATE TRIGGER %1_新增 AFTER INSERT ON 商品信息 BEGIN %2 END").arg(table, insertNew));
    db.exec(QStringLiteral("CREATE TRIGGER %1_删除 AFTER DELETE ON 商品信息 BEGIN %2 END").arg(table, deleteOld));
    db.exec(QStringLiteral("CREATE TRIGGER %1_修改 AFTER UPDATE OF %2 ON 商品信息 BEGIN %3 %4 END")
                .arg(table, watched.join(u','), deleteOld, insertNew));
    db.exec(QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT rowid,%3 FROM 商品信息 g")
                .arg(table, columns, values(QStringLiteral("g"))));
    db.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(table));
}

// The index tables with their triggers, as far as the file holds them.
void dropIndexes(Database& db)
{
    for (const char* table : {kNames, kCodes}) {
        for (const char* t : {"新增", "删除", "修改"})
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1_%2").arg(QString::fromUtf8(table), QString::fromUtf8(t)));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromUtf8(table)));
    }
}

void createNumbers(Database& db)
{
    db.exec(QStringLiteral("CREATE TABLE 商品检索序号 (n INTEGER PRIMARY KEY)"));
    db.exec(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n<%1) "
                           "INSERT INTO 商品检索序号 (n) SELECT n FROM r")
                .arg(kNumbers));
}

const QString kTrigram = QStringLiteral("tokenize='trigram case_sensitive 0', detail=full");
// The terms are hexadecimal; case is folded before (lower(), as LIKE folds).
const QString kTerms = QStringLiteral("tokenize='ascii', detail=none");

void createNames(Database& db)
{
    createIndex(db, QString::fromUtf8(kNames), {kName}, kTrigram, nameValue);
}

void createCodes(Database& db)
{
    createIndex(db, QString::fromUtf8(kCodes), {kCode}, kTerms, codeValue);
}

// A full-text string: the text in double quotes, quotes doubled.
QString quoted(const QString& s)
{
    return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString text(const QList<uint>& chars)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
}

// The term of 商品检索 that finds the names holding one piece of literal text.
QString nameTerm(const QList<uint>& piece)
{
    const QString one = QString(QChar(1));
    if (piece.size() == 1)
        return quoted(one + text(piece) + one);
    if (piece.size() == 2)
        return quoted(text(piece.mid(0, 1)) + one + text(piece.mid(1)));
    return quoted(text(piece));
}

// The terms of 商品编号检索 that find the codes holding one piece of literal
// text: the piece itself when short, else kPiece characters of it from
// every kPiece-th one and the last kPiece (fewer terms to read than every
// window; the LIKE condition decides anyway).
QStringList codeTerms(const QList<uint>& piece)
{
    QList<uint> folded = piece; // as lower() folds: ASCII letters only
    for (uint& c : folded)
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    auto term = [&folded](int from, int length) {
        return quoted(QString::fromLatin1(text(folded.mid(from, length)).toUtf8().toHex()));
    };
    if (folded.size() <= kPiece)
        return {term(0, folded.size())};
    QStringList terms;
    for (int from = 0; from + kPiece < folded.size(); from += kPiece)
        terms << term(from, kPiece);
    terms << term(folded.size() - kPiece, kPiece);
    return terms;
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
    for (const Covered& c : {kCode, kName})
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON 商品信息 USING gin (lower(\"%2\") gin_trgm_ops)")
                    .arg(serverIndexName(c), QString::fromUtf8(c.goods)));
}

} // namespace

bool covers(const QString& column)
{
    return column == QString::fromUtf8(kName.goods) || column == QString::fromUtf8(kCode.goods);
}

void create(Database& db)
{
    if (db.isServer()) {
        createServer(db);
        return;
    }
    createNumbers(db);
    createNames(db);
    createCodes(db);
}

void ensure(Database& db)
{
    if (db.isServer() || present(db) || !db.hasTable(QString::fromUtf8(kNames)))
        return;
    dropIndexes(db);
    createNames(db);
    createCodes(db);
}

void drop(Database& db)
{
    if (db.isServer()) {
        for (const Covered& c : {kCode, kName})
            db.exec(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(serverIndexName(c)));
        return;
    }
    dropIndexes(db);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS 商品检索序号"));
}

bool present(const Database& db)
{
    if (db.isServer())
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname=?"), {serverIndexName(kName)})
                   .toInt()
            > 0;
    return db.hasTable(QString::fromUtf8(kCodes));
}

std::optional<Plan> plan(const QString& column, const QString& pattern)
{
    const bool code = column == QString::fromUtf8(kCode.goods);
    if (!code && column != QString::fromUtf8(kName.goods))
        return std::nullopt;
    // The literal pieces between the wildcards: a matching text holds each.
    QList<QList<uint>> pieces{{}};
    for (const uint c : pattern.toUcs4()) {
        if (c == '%' || c == '_') {
            if (!pieces.last().isEmpty())
                pieces.append(QList<uint>());
            continue;
        }
        if (c < 4 && !code) // the name index's own separators: no help there
            return std::nullopt;
        pieces.last().append(c);
    }
    QStringList terms;
    for (const QList<uint>& p : pieces)
        if (!p.isEmpty())
            terms << (code ? codeTerms(p) : QStringList{nameTerm(p)});
    if (terms.isEmpty())
        return std::nullopt;
    const QString table = QString::fromUtf8(code ? kCodes : kNames);
    Plan p;
    p.from = QStringLiteral("%1 CROSS JOIN 商品信息 g ON g.rowid=%1.rowid").arg(table);
    p.rowid = table + QStringLiteral(".rowid");
    p.conditions << table + QStringLiteral(" MATCH ?") << QStringLiteral("g.\"%1\" LIKE ?").arg(column);
    p.binds << (code ? terms.join(QStringLiteral(" AND "))
                     : QStringLiteral("{%1} : (%2)").arg(QString::fromUtf8(kName.index),
                                                         terms.join(QStringLiteral(" AND "))))
            << pattern;
    return p;
}

std::optional<Plan> plan(const Database& db, const QString& column, const QString& pattern)
{
    if (db.isServer() || !present(db))
        return std::nullopt; // the server's index serves the table's own condition
    return plan(column, pattern);
}

} // namespace merxa::GoodsSearch
