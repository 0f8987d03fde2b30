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
    db.exec(QStringLiteral("INSERT INTO 商品检索 (rowid,%1) SELECT rowid,%2 FROM 商品信息 g")
                .arg(cols, indexedValues(QStringLiteral("g"))));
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
    createSqlite(db);
}

bool present(const Database& db)
{
    return db.hasTable(QStringLiteral("商品检索"));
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
