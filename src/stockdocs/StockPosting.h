#pragma once
// Moving stock: one row of 库存 per goods code holds the quantity on hand,
// its value and the average cost. Every kind of document posts through
// here, by the rules of its row in the kinds table, and a stored posted
// document is taken back through here before it is changed or deleted.
// Call inside the caller's transaction. An instance remembers the stock rows
// it has read and written, so a save that takes lines back and posts them
// again reads each row once: use one instance for one transaction, in which
// nothing else changes 库存. The rows of a document are read in one
// statement (load) and the changed ones written in one (flush): call
// flush() before the transaction commits.
#include "stockdocs/DocumentLine.h"
#include "store/DocumentKinds.h"

#include <QHash>
#include <QVariantMap>
#include <optional>

namespace merxa {

class Database;

class StockPosting {
public:
    explicit StockPosting(Database& db);

    // Reads the rows of these codes at once; on the server, lock keeps them
    // locked until the transaction ends (taken in code order, so two tills
    // never wait on each other in a circle).
    void load(const QStringList& codes, bool lock);
    // Writes the rows changed since the last flush.
    void flush();

    // The cost price c of a code: 库存.成本价, or nothing when it has no row.
    std::optional<Decimal> costOf(const QString& code) const;
    // The cost a line of this kind is posted and recorded at: c, or the
    // line's 折后单价 when the code has no stock row.
    Decimal lineCost(const DocumentLine& line) const;

    // Posts one line of a document of this kind (nothing for a kind that
    // moves no stock). extra holds columns a new 库存 row takes from the
    // document (客户, 供应商). Returns the cost c used (see lineCost).
    Decimal post(const DocumentKindDef& kind, const DocumentLine& line, const QVariantMap& extra = {});

    // Takes back one stored line of a posted document of this kind: the
    // quantity returns, and the value at the cost the line recorded (or, for
    // kinds whose lines record none, at the row's current cost).
    void reverse(const DocumentKindDef& kind, const QVariantMap& storedLine);

    // The primitive: moves dq and dv on the code's row, then re-averages
    // (成本价 = 金额 ÷ 库存量, 金额 = 成本价 × 库存量, both to 0.00).
    // Without a row, one is made from newRow (goods columns etc.) holding dq,
    // newRowValue and newRowCost.
    void move(const QString& code, Decimal dq, Decimal dv, const QVariantMap& newRow, Decimal newRowValue,
              Decimal newRowCost);

private:
    // What the posting knows of a code's 库存 row.
    struct StockRow {
        bool exists = false;
        Decimal quantity, value, cost; // 库存量, 金额, 成本价
        QString expiry;                // 过期日期 "yyyy-MM-dd"
    };
    const StockRow& stockRow(const QString& code) const;
    void moveRow(const QString& code, const StockRow& row, Decimal dq, Decimal dv, const QVariantMap& newRow,
                 Decimal newRowValue, Decimal newRowCost);

    Database& m_db;
    mutable QHash<QString, StockRow> m_rows; // by code
    QStringList m_dirty;                      // codes whose row awaits flush()
};

} // namespace merxa
