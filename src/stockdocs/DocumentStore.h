#pragma once
// Documents of one kind in the database: the next number, held copies, the
// held list, recall with side data, and saving with posting as ONE
// transaction. The order inside a save: read what is stored under the
// number → take back its posting when it was posted (stock, points; the
// repayments it received are carried over) → delete its rows → read the
// cost of every line → write the header → per line write the line and post
// its stock → member points (the step handed in, see PointsStep.h) → the
// audit log's row when a posted document was changed or a stocktake moved
// stock → commit. Any failure rolls everything back and throws DbError; nothing is
// half written.
#include "stockdocs/DocumentLine.h"
#include "store/DocumentKinds.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>

namespace merxa {

class Database;
class PointsStep;
class StockPosting;

// What is stored under one number.
struct StoredDocument {
    QVariantMap header;       // empty when nothing is stored
    QList<QVariantMap> lines; // in the order written

    bool exists() const { return !header.isEmpty(); }
    // Held: 挂单='Y'. Kinds without holding are never held.
    bool held() const;
    // Stock (and points) were posted for it: stored, not held and, for a
    // delivery, completed.
    bool posted(const DocumentKindDef& kind) const;
};

struct SaveResult;

// A document to save: header columns of the kind's table (the kind-specific
// money) and the lines. The store fills 单号, 类别, 挂单, 日期 and 时间 (a
// re-saved posted document keeps its stored 日期), and where the kind keeps
// them 成本金额 and 利润额.
struct DocumentToSave {
    QString number;
    // The number was proposed for a new document (nextNumber()). When
    // another document is stored under it by the time this one is saved
    // (another till saved first), the save takes the next free number and
    // SaveResult::number says which.
    bool proposedNumber = false;
    QString operatorName;   // 操作员 of the header, 经手人 of the lines
    QString user;           // who saves, for the audit log; empty: operatorName
    QVariantMap header;
    QVector<DocumentLine> lines;
    QString memberCard;     // 会员卡号 on every line of a member sale; empty otherwise
    QVariantMap stockExtra; // columns a new 库存 row takes from the document (客户, 供应商)
    // 利润额 of the header from the total cost of the lines and the sum of
    // their 利润额; not set: Σ line 利润额.
    std::function<Decimal(Decimal cost, Decimal lineProfit)> profit;
    // The caller's own rows of this posting (a sale's payments), written
    // last inside the same transaction under the number and day saved; a
    // DbError it throws rolls the whole posting back.
    std::function<void(Database& db, const SaveResult& saved)> alsoPost;
};

// What a save did, for the caller's messages and the receipt.
struct SaveResult {
    QString number;
    QString date, time;
    Decimal cost;               // 成本金额 of the header
    Decimal profit;             // 利润额 of the header
    QVector<Decimal> lineCosts; // c of every line, in order
    int pointsChange = 0;      // points added (negative: taken) on the member
    bool memberMissing = false; // a member card was given but no such member is stored
    QString memberType;        // the member's type after an automatic upgrade, empty when unchanged
};

class DocumentStore {
    // One attempt of post() and hold(), inside their retried transaction.
    SaveResult postOnce(const DocumentToSave& doc);
    bool holdOnce(const DocumentToSave& doc);
    // The number a document is saved under: its own, or the next free one
    // when its proposed number was taken meanwhile.
    QString numberFor(const DocumentToSave& doc) const;

public:
    // points: the member points step of a kind that earns points (retail
    // sale and return); without it a member document of such a kind is
    // refused (DbError) on saving and on taking back.
    DocumentStore(Database& db, const DocumentKindDef& kind, const PointsStep* points = nullptr);
    const DocumentKindDef& kind() const { return m_kind; }

    // The next 单号 of the kind (from an index, held documents count).
    QString nextNumber() const;
    // The rows a save of these documents changes that other connections
    // change too — the 库存 rows of the goods, in goods code order, then
    // the member — locked until the transaction ends, so that two tills
    // posting the same goods queue up instead of losing an update. The
    // stock rows are read into stock on the way (on the file too, unlocked).
    void lockShared(const QVector<DocumentLine>& lines, const StoredDocument& stored, const QString& card,
                    StockPosting& stock) const;
    StoredDocument read(const QString& number) const;
    // Numbers of the held documents of this kind, in the order stored.
    QStringList heldNumbers() const;
    // The stored lines as screen lines, each with its side data from
    // 商品信息 (empty when the goods is gone).
    QVector<DocumentLine> loadLines(const QString& number) const;

    // Holds a document: replaces a held copy under its number in one
    // transaction. False (nothing changed) when the number holds a posted
    // document. The header should carry the money of the kind.
    bool hold(const DocumentToSave& doc);
    // Deletes the held copy under a number; false (nothing deleted) when
    // what is stored there is not held.
    bool deleteHeld(const QString& number);
    // Saves and posts in one transaction (see the order above).
    SaveResult post(const DocumentToSave& doc);
    // Takes back the rows alsoPost wrote for a stored posted document, when
    // it is taken back to be saved again or deleted (same transaction).
    std::function<void(Database& db, const QString& number)> takeBackAlso;
    // Deletes a stored document; a posted one is taken back first (stock,
    // points). One transaction, with the audit log's row naming user. A
    // document that has received repayments (还款金额 ≠ 0) is not deleted.
    enum class RemoveResult { Removed, NotFound, HasRepayments };
    RemoveResult remove(const QString& number, const QString& user = {});

private:
    RemoveResult removeOnce(const QString& number, const QString& user);

public:

private:
    void reverseStored(const StoredDocument& stored, StockPosting& stock);
    void deleteRows(const QString& number);
    QVariantMap lineRow(const DocumentLine& line, const QString& number, bool held) const;
    const PointsStep& pointsStep() const;

    Database& m_db;
    const DocumentKindDef& m_kind;
    const PointsStep* m_points;
};

} // namespace merxa
