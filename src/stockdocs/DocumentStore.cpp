/*
 * Reads, holds, posts and removes the documents of one kind in that kind's header and line tables,
 * each change inside a Transaction that `m_db.retrying` may run again. A post loads and locks the
 * stock rows and member rows it touches, undoes the stock and points of any posted stored version,
 * posts each new line to get its cost, and flushes stock and points. Only then does it take the
 * number, write the header and lines, and add audit entries. Holding writes rows marked 挂单='Y' and
 * moves no stock. Rows are filtered to the columns the schema knows, through a cache kept per
 * table.
 */
#include "stockdocs/DocumentStore.h"

#include "store/AuditLog.h"

#include "stockdocs/PointsStep.h"
#include "stockdocs/StockPosting.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"
#include "store/Schema.h"

#include <QHash>
#include <QSet>

namespace merxa {

namespace {

// The column's value as trimmed text; a key the map lacks gives an invalid QVariant and so an
// empty string.
QString str(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

Decimal num(const QVariantMap& m, const char* column)
{
    return Decimal::fromVariant(m.value(QString::fromUtf8(column)));
}

// The columns of a table, looked up once (a save writes many rows).
const QSet<QString>* columnsOf(const QString& table)
{
    // Filled on the first lookup of each table and kept for the life of the program; a table the
    // schema doesn't know is not cached, so every call for it asks the schema again and gets
    // nullptr.
    static QHash<QString, QSet<QString>> known;
    auto it = known.constFind(table);
    if (it == known.constEnd()) {
        const TableDef* t = Schema::table(table);
        if (!t)
            return nullptr;
        it = known.insert(table, QSet<QString>(t->columns.cbegin(), t->columns.cend()));
    }
    return &*it;
}

bool hasColumn(const QString& table, const char* column)
{
    const QSet<QString>* c = columnsOf(table);
    // False as well when the schema doesn't know the table.
    return c && c->contains(QString::fromUtf8(column));
}

// The row with the columns the table has; the others are dropped.
QVariantMap tableRow(const QString& table, const QVariantMap& values)
{
    const QSet<QString>* columns = columnsOf(table);
    QVariantMap row;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!columns || columns->contains(it.key()))
            row.insert(it.key(), it.value());
    return row;
}

void insertRow(Database& db, const QString& table, const QVariantMap& values)
{
    db.insert(table, tableRow(table, values));
}

} // namespace

bool StoredDocument::held() const
{
    // Only a 挂单 that trims to "Y" counts as held; any other value, or no 挂单 at all, does not.
    return header.value(QStringLiteral("挂单")).toString().trimmed() == QStringLiteral("Y");
}

bool StoredDocument::posted(const DocumentKindDef& kind) const
{
    // A held document, or one whose exists() is false, has moved no stock, so there is nothing to
    // reverse.
    if (!exists() || held())
        return false;
    // For kinds with onlyCompletedPosts, a stored document counts as posted only once its 流程 is
    // 交易完成; with any other flow, saving or removing it leaves stock and points alone.
    if (kind.onlyCompletedPosts)
        return header.value(QStringLiteral("流程")).toString().trimmed() == QStringLiteral("交易完成");
    return true;
}

DocumentStore::DocumentStore(Database& db, const DocumentKindDef& kind, const PointsStep* points)
    : m_db(db)
    , m_kind(kind)
    , m_points(points)
{
}

const PointsStep& DocumentStore::pointsStep() const
{
    // A member document of a kind that earns points is never stored without
    // its points: the store refuses it whole.
    if (!m_points)
        throw DbError(QStringLiteral("会员积分未接入，单据没有变动。"));
    return *m_points;
}

QString DocumentStore::nextNumber() const
{
    return nextDocumentNumber(m_db, m_kind.prefix);
}

StoredDocument DocumentStore::read(const QString& number) const
{
    StoredDocument d;
    // An empty number returns an empty StoredDocument without querying.
    if (number.isEmpty())
        return d;
    // The header is found by 单号 and the lines by the kind's own key column, in rowid order, so
    // lines come back in the order they were inserted.
    d.header = m_db.row(QStringLiteral("SELECT * FROM %1 WHERE 单号=? LIMIT 1").arg(m_kind.headerTable), {number});
    d.lines = m_db.rows(
        QStringLiteral("SELECT * FROM %1 WHERE \"%2\"=? ORDER BY rowid").arg(m_kind.lineTable, m_kind.lineKey),
        {number});
    return d;
}

QStringList DocumentStore::heldNumbers() const
{
    QStringList out;
    // A kind that can't be held has no held numbers.
    if (!m_kind.holdable)
        return out;
    // When kindValue is set, several kinds share one header table and 类别 tells them apart.
    QSqlQuery q = m_kind.kindValue.isEmpty()
                      ? m_db.exec(QStringLiteral("SELECT 单号 FROM %1 WHERE 挂单='Y' ORDER BY rowid")
                                      .arg(m_kind.headerTable))
                      : m_db.exec(QStringLiteral("SELECT 单号 FROM %1 WHERE 挂单='Y' AND 类别=? ORDER BY rowid")
                                      .arg(m_kind.headerTable),
                                  {m_kind.kindValue});
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

QVector<DocumentLine> DocumentStore::loadLines(const QString& number) const
{
    QVector<DocumentLine> out;
    const StoredDocument d = read(number);
    for (const QVariantMap& r : d.lines) {
        GoodsInfo g;
        readGoodsColumns(r, g);
        DocumentLine l = DocumentLine::fromGoods(g);
        // Stocktake rows carry book and counted quantities; every other shape carries one 数量.
        if (m_kind.lineShape == LineShape::Stocktake) {
            l.bookQuantity = num(r, "账面数量").rounded(Decimal::QuantityPlaces);
            l.quantity = num(r, "实盘数量").rounded(Decimal::QuantityPlaces);
        } else {
            l.quantity = num(r, "数量").rounded(Decimal::QuantityPlaces);
        }
        l.listPrice = Decimal::fromVariant(r.value(m_kind.listPriceColumn)).rounded(2);
        // Only the priced shapes store a discount and a discounted price; for scrap and stocktake
        // the unit price is the list price.
        if (m_kind.lineShape == LineShape::Priced || m_kind.lineShape == LineShape::PricedWithExpiry) {
            l.discount = num(r, "折扣").rounded(2);
            l.unitPrice = num(r, "折后单价").rounded(2);
        } else {
            l.unitPrice = l.listPrice;
        }
        l.amount = num(r, "金额").rounded(2);
        // The side data comes from the goods tables as they are now, not from the stored row.
        l.side = goodsdata::sideOf(m_db, l.code);
        out << l;
    }
    return out;
}

QVariantMap DocumentStore::lineRow(const DocumentLine& l, const QString& number, bool held) const
{
    QVariantMap m;
    m.insert(m_kind.lineKey, number);
    m.insert(QStringLiteral("商品编号"), l.code);
    m.insert(QStringLiteral("商品名称"), l.name);
    // The goods' current category wins over the line's own when it is not empty.
    m.insert(QStringLiteral("商品类别"), l.side.category.isEmpty() ? l.category : l.side.category);
    m.insert(QStringLiteral("商品规格"), l.spec);
    m.insert(QStringLiteral("商品单位"), l.unit);
    m.insert(QStringLiteral("商品品牌"), l.brand);
    m.insert(QStringLiteral("商品图片"), l.picture);
    m.insert(QStringLiteral("备注"), l.remark);
    switch (m_kind.lineShape) {
    case LineShape::Stocktake:
        m.insert(QStringLiteral("账面数量"), l.bookQuantity.toVariant());
        m.insert(QStringLiteral("实盘数量"), l.quantity.toVariant());
        // 盈亏 is the line's difference() rounded to quantity places.
        m.insert(QStringLiteral("盈亏"), l.difference().rounded(Decimal::QuantityPlaces).toVariant());
        m.insert(QStringLiteral("单价"), l.listPrice.toVariant());
        break;
    case LineShape::Scrap:
        m.insert(QStringLiteral("数量"), l.quantity.toVariant());
        m.insert(QStringLiteral("价格"), l.listPrice.toVariant());
        break;
    // Expiry lines write 过期日期 and then the same priced columns as the default case.
    case LineShape::PricedWithExpiry:
        m.insert(QStringLiteral("过期日期"), l.expiry);
        [[fallthrough]];
    default:
        m.insert(QStringLiteral("数量"), l.quantity.toVariant());
        m.insert(m_kind.listPriceColumn, l.listPrice.toVariant());
        m.insert(QStringLiteral("折扣"), l.discount.toVariant());
        m.insert(QStringLiteral("折后单价"), l.unitPrice.toVariant());
        break;
    }
    m.insert(QStringLiteral("金额"), l.amount.toVariant());
    // A held line is marked held, so that no filter on 挂单 counts it.
    m.insert(QStringLiteral("挂单"), held ? QStringLiteral("Y") : QStringLiteral("N"));
    return m;
}

void DocumentStore::deleteRows(const QString& number)
{
    // Both the header and every line of the number go, so a rewrite never leaves old lines behind.
    m_db.run(QStringLiteral("DELETE FROM %1 WHERE 单号=?").arg(m_kind.headerTable), {number});
    m_db.run(QStringLiteral("DELETE FROM %1 WHERE \"%2\"=?").arg(m_kind.lineTable, m_kind.lineKey), {number});
}

void DocumentStore::reverseStored(const StoredDocument& stored, StockPosting& stock)
{
    QString card;
    Decimal total;
    // Every stored line's stock move is undone; the card is taken from the first line whose 会员卡号
    // is not empty, and 金额 is summed over all lines.
    for (const QVariantMap& line : stored.lines) {
        stock.reverse(m_kind, line);
        total += num(line, "金额");
        if (card.isEmpty())
            card = str(line, "会员卡号");
    }
    // Points come back on the rounded total, e.g. lines of 10.50 and 4.25 give back points on
    // 14.75.
    if (m_kind.points != 0 && !card.isEmpty())
        pointsStep().takeBack(m_db, card, total.rounded(2).toDouble(), m_kind.points);
    if (takeBackAlso)
        takeBackAlso(m_db, str(stored.header, "单号"));
}

QString DocumentStore::numberFor(const DocumentToSave& doc) const
{
    // A stored document keeps its number; only a proposed one is checked and may be replaced.
    if (!doc.proposedNumber)
        return doc.number;
    // New documents of a kind take their numbers one at a time, until the
    // end of the transaction (on the server; the file has one writer).
    if (m_db.isServer())
        m_db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("单号") + m_kind.prefix});
    // A proposed number counts as taken if either the header table or the line table already holds
    // it.
    const bool taken = !doc.number.isEmpty()
                    && m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE 单号=? UNION ALL "
                                                  "SELECT 1 FROM %2 WHERE \"%3\"=? LIMIT 1")
                                       .arg(m_kind.headerTable, m_kind.lineTable, m_kind.lineKey),
                                   {doc.number, doc.number})
                           .isValid();
    // Taken or empty gives the next number; otherwise the proposed one stands.
    return taken || doc.number.isEmpty() ? nextNumber() : doc.number;
}

void DocumentStore::lockShared(const QVector<DocumentLine>& lines, const StoredDocument& stored,
                               const QString& card, StockPosting& stock) const
{
    // The codes of both the new lines and the stored lines are loaded, so reversal and posting
    // work on the same stock rows.
    QStringList codes;
    for (const DocumentLine& l : lines)
        codes << l.code;
    QStringList cards{card};
    for (const QVariantMap& l : stored.lines) {
        codes << str(l, "商品编号");
        cards << str(l, "会员卡号");
    }
    // The stock rows are read in one go, and on the server locked.
    stock.load(codes, m_db.isServer());
    // Member rows are locked only for kinds that earn points; the list holds the new card and the
    // card of each stored line.
    if (m_kind.points != 0)
        m_db.lockRows(QStringLiteral("会员"), QStringLiteral("会员卡号"), cards);
}

bool DocumentStore::hold(const DocumentToSave& doc)
{
    // Returns false without opening a transaction.
    if (!m_kind.holdable)
        return false;
    bool held = false;
    // retrying may rerun holdOnce; the result is the one from its last run.
    m_db.retrying([&] { held = holdOnce(doc); });
    return held;
}

bool DocumentStore::holdOnce(const DocumentToSave& doc)
{
    Transaction tx(m_db);
    const QString number = numberFor(doc);
    const StoredDocument stored = read(number);
    // A stored document that is not held can't be turned into a held one.
    if (stored.exists() && !stored.held())
        return false;
    // A held document of the same number is replaced whole.
    deleteRows(number);
    QVariantMap h = doc.header;
    h.insert(QStringLiteral("单号"), number);
    // A hold always stamps today's date and time, even when it replaces an earlier hold.
    h.insert(QStringLiteral("日期"), today());
    h.insert(QStringLiteral("时间"), nowTime());
    h.insert(QStringLiteral("操作员"), doc.operatorName);
    if (!m_kind.kindValue.isEmpty())
        h.insert(QStringLiteral("类别"), m_kind.kindValue);
    h.insert(QStringLiteral("挂单"), QStringLiteral("Y"));
    // Nothing is paid on a held document, so nothing held ever looks owed.
    for (const char* column : {"实付金额", "欠款金额", "还款金额"})
        if (h.contains(QString::fromUtf8(column)))
            h.insert(QString::fromUtf8(column), 0.0);
    insertRow(m_db, m_kind.headerTable, h);
    QList<QVariantMap> lineRows;
    for (const DocumentLine& l : doc.lines)
        lineRows << tableRow(m_kind.lineTable, lineRow(l, number, true));
    m_db.insertRows(m_kind.lineTable, lineRows);
    tx.commit();
    return true;
}

bool DocumentStore::deleteHeld(const QString& number)
{
    Transaction tx(m_db);
    const StoredDocument stored = read(number);
    // Only held documents are deleted here; stored ones go through remove, which also reverses
    // their stock.
    if (!stored.exists() || !stored.held())
        return false;
    deleteRows(number);
    tx.commit();
    return true;
}

SaveResult DocumentStore::post(const DocumentToSave& doc)
{
    SaveResult result;
    m_db.retrying([&] { result = postOnce(doc); });
    return result;
}

SaveResult DocumentStore::postOnce(const DocumentToSave& doc)
{
    SaveResult result;
    result.date = today();
    result.time = nowTime();

    Transaction tx(m_db);
    // A new document replaces nothing: its number is taken below, just
    // before it is written.
    const StoredDocument stored = doc.proposedNumber ? StoredDocument() : read(doc.number);
    StockPosting stock(m_db);
    // Locking comes before the completed-delivery check and the reversal, so that both read rows
    // no other writer can change until commit.
    lockShared(doc.lines, stored, doc.memberCard, stock);
    // A completed delivery has handed its goods over: it stays as stored.
    if (m_kind.onlyCompletedPosts && stored.posted(m_kind))
        throw DbError(QStringLiteral("该单据已交易完成，不能修改。"), doc.number);
    Decimal repaid;
    // A held stored document keeps neither its date nor its repayments: it is saved with today's
    // date and 还款金额 0.
    if (stored.exists() && !stored.held()) {
        // A stored document keeps its day (and its repayments) when saved again.
        const QString storedDate = str(stored.header, "日期").left(10);
        if (!storedDate.isEmpty())
            result.date = storedDate;
        repaid = num(stored.header, "还款金额");
    }
    // The stored version's stock is undone before any new line posts, so each line's cost is
    // computed against stock that no longer holds the old document.
    if (stored.posted(m_kind))
        reverseStored(stored, stock);
    // Rows are deleted even when only orphan lines exist without a header.
    if (stored.exists() || !stored.lines.isEmpty())
        deleteRows(doc.number);

    // Stock first, line by line: each line records the cost c its own move
    // was made at (an earlier line of the same code may have made the row).
    const QString flow = str(doc.header, "流程");
    // For onlyCompletedPosts kinds with an unfinished flow, lines only read a cost through
    // lineCost and move no stock.
    const bool movesStock = !m_kind.onlyCompletedPosts || flow == QStringLiteral("交易完成");
    Decimal cost, lineProfit, amount;
    QVector<Decimal> lineCosts, lineProfits;
    for (const DocumentLine& l : doc.lines) {
        const Decimal c = movesStock ? stock.post(m_kind, l, doc.stockExtra) : stock.lineCost(l);
        // 成本金额 = 数量 × c and 利润额 = 金额 − 数量 × c, each to 0.00; the
        // header's are the sums of the lines'.
        const Decimal lineCost = Decimal::product(l.quantity, c);
        // E.g. quantity 3, c 2.40 and amount 10.00 give a cost amount of 7.20 and a profit of
        // 2.80.
        const Decimal profit = (l.amount - Decimal::product(l.quantity, c, Decimal::Places)).rounded(2);
        result.lineCosts << c;
        lineCosts << lineCost;
        lineProfits << profit;
        cost += lineCost;
        lineProfit += profit;
        amount += l.amount;
    }

    // The stock rows and the member's points are written before the number
    // is taken: on the server the tills take numbers of a kind one at a
    // time, and the less each does between its number and its commit, the
    // less the others wait.
    stock.flush();
    // Points are posted only with a member card; an unknown card sets memberMissing instead of
    // failing.
    if (m_kind.points != 0 && !doc.memberCard.isEmpty()) {
        const PointsStep::Change c = pointsStep().post(m_db, doc.memberCard, amount.rounded(2).toDouble(), m_kind.points);
        result.memberMissing = !c.memberFound;
        result.pointsChange = c.added;
        result.memberType = c.upgradedTo;
    }

    const QString number = numberFor(doc);
    result.number = number;
    QVariantMap h = doc.header;
    h.insert(QStringLiteral("单号"), number);
    h.insert(QStringLiteral("日期"), result.date);
    h.insert(QStringLiteral("时间"), result.time);
    h.insert(QStringLiteral("操作员"), doc.operatorName);
    if (!m_kind.kindValue.isEmpty())
        h.insert(QStringLiteral("类别"), m_kind.kindValue);
    h.insert(QStringLiteral("挂单"), QStringLiteral("N"));
    // Tables with 还款金额 get back the stored repayments and lose them from the debt: 欠款金额 100.00
    // with 30.00 repaid is written as 70.00.
    if (hasColumn(m_kind.headerTable, "还款金额")) {
        h.insert(QStringLiteral("还款金额"), repaid.rounded(2).toVariant());
        if (repaid != 0)
            h.insert(QStringLiteral("欠款金额"), (num(h, "欠款金额") - repaid).rounded(2).toVariant());
    }
    if (m_kind.costOnLines) {
        result.cost = cost.rounded(2);
        // The doc.profit hook, when set, decides the header profit from the rounded cost and the
        // sum of line profits.
        result.profit = (doc.profit ? doc.profit(result.cost, lineProfit) : lineProfit).rounded(2);
        h.insert(QStringLiteral("成本金额"), result.cost.toVariant());
        h.insert(QStringLiteral("利润额"), result.profit.toVariant());
    }
    insertRow(m_db, m_kind.headerTable, h);

    // The lines in as few statements as they fit.
    QList<QVariantMap> lineRows;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const DocumentLine& l = doc.lines[i];
        // Each row adds the date, the operator as 经手人, the kind's 分类, the flow, the cost columns
        // and the card; tableRow drops those the table lacks.
        QVariantMap row = lineRow(l, number, false);
        row.insert(QStringLiteral("日期"), result.date);
        row.insert(QStringLiteral("经手人"), doc.operatorName);
        if (!m_kind.lineKindValue.isEmpty())
            row.insert(QStringLiteral("分类"), m_kind.lineKindValue);
        if (m_kind.onlyCompletedPosts)
            row.insert(QStringLiteral("流程"), flow);
        if (m_kind.costOnLines) {
            row.insert(QStringLiteral("成本价"), result.lineCosts[i].toVariant());
            row.insert(QStringLiteral("成本金额"), lineCosts[i].toVariant());
            row.insert(QStringLiteral("利润额"), lineProfits[i].toVariant());
        }
        row.insert(QStringLiteral("会员卡号"), doc.memberCard);
        lineRows << tableRow(m_kind.lineTable, row);
    }
    m_db.insertRows(m_kind.lineTable, lineRows);
    // alsoPost runs inside the same transaction, so its writes commit or roll back with the
    // document.
    if (doc.alsoPost)
        doc.alsoPost(m_db, result);
    // The audit entry names the user, or the operator when no user is given.
    const QString user = doc.user.isEmpty() ? doc.operatorName : doc.user;
    // Only replacing a posted version is audited, with the old and new line counts and 金额 sums.
    if (stored.posted(m_kind)) {
        Decimal before;
        for (const QVariantMap& l : stored.lines)
            before += num(l, "金额");
        AuditLog::add(m_db, user, AuditLog::kDocumentChanged,
                      QStringLiteral("%1 %2：%3 行 金额 %4 → %5 行 金额 %6")
                          .arg(m_kind.name, number)
                          .arg(stored.lines.size())
                          .arg(before.toString())
                          .arg(doc.lines.size())
                          .arg(amount.toString()));
    }
    // Stocktakes are always audited, listing each line with a non-zero difference, or 无 when none
    // moved.
    if (m_kind.lineShape == LineShape::Stocktake) {
        QStringList moved;
        for (const DocumentLine& l : doc.lines)
            if (!l.difference().isZero())
                moved << QStringLiteral("%1 %2 %3").arg(l.code, l.name, l.difference().toString());
        AuditLog::add(m_db, user, AuditLog::kStocktake,
                      QStringLiteral("%1：%2 种商品，盈亏 %3").arg(number).arg(doc.lines.size()).arg(
                          moved.isEmpty() ? QStringLiteral("无") : moved.join(QStringLiteral("；"))));
    }
    tx.commit();
    return result;
}

DocumentStore::RemoveResult DocumentStore::remove(const QString& number, const QString& user)
{
    RemoveResult result = RemoveResult::NotFound;
    m_db.retrying([&] { result = removeOnce(number, user); });
    return result;
}

DocumentStore::RemoveResult DocumentStore::removeOnce(const QString& number, const QString& user)
{
    Transaction tx(m_db);
    const StoredDocument stored = read(number);
    // NotFound only when there is neither a header nor any line.
    if (!stored.exists() && stored.lines.isEmpty())
        return RemoveResult::NotFound;
    StockPosting stock(m_db);
    // No new lines and no new card: only the stored document's stock rows and members are locked.
    lockShared({}, stored, {}, stock);
    // The repayment check runs after locking, and a document with repayments is left untouched.
    if (!num(stored.header, "还款金额").isZero())
        return RemoveResult::HasRepayments;
    // Documents that were never posted are deleted without any stock or points reversal, and the
    // audit marks them 未过帐.
    if (stored.posted(m_kind)) {
        reverseStored(stored, stock);
        stock.flush();
    }
    deleteRows(number);
    AuditLog::add(m_db, user, AuditLog::kDocumentDeleted,
                  QStringLiteral("%1 %2%3").arg(m_kind.name, number,
                                                stored.posted(m_kind) ? QString() : QStringLiteral("（未过帐）")));
    tx.commit();
    return RemoveResult::Removed;
}

} // namespace merxa
