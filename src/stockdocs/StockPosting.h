#pragma once
// Moving stock: one row of 库存 per goods code holds the quantity on hand,
// its value and the average cost. Every kind of document posts through
// here, by the rules of its row in the kinds table, and a stored posted
// document is taken back through here before it is changed or deleted.
// Call inside the caller's transaction. An instance remembers the stock rows
// it has read and written, so a save that takes lines back and posts them
// again reads each row once: use one instance for one transaction, in which
// nothing else changes 库存.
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

    // The cost price c of a code: 库存.成本价, or nothing when it has no row.
    std::optional<double> costOf(const QString& code) const;
    // The cost a line of this kind is posted and recorded at: c, or the
    // line's 折后单价 when the code has no stock row.
    double lineCost(const DocumentLine& line) const;

    // Posts one line of a document of this kind (nothing for a kind that
    // moves no stock). extra holds columns a new 库存 row takes from the
    // document (客户, 供应商). Returns the cost c used (see lineCost).
    double post(const DocumentKindDef& kind, const DocumentLine& line, const QVariantMap& extra = {});

    // Takes back one stored line of a posted document of this kind: the
    // quantity returns, and the value at the cost the line recorded (or, for
    // kinds whose lines record none, at the row's current cost).
    void reverse(const DocumentKindDef& kind, const QVariantMap& storedLine);

    // The primitive: moves dq and dv on the code's row, then re-averages.
    // Without a row, one is made from newRow (goods columns etc.) holding dq,
    // newRowValue and newRowCost.
    void move(const QString& code, double dq, double dv, const QVariantMap& newRow, double newRowValue,
              double newRowCost);

private:
    QVariantMap stockRow(const QString& code) const;
    void remember(const QString& code, double quantity, double value, double cost, const QVariant& expiry);
    void moveRow(const QString& code, const QVariantMap& row, double dq, double dv, const QVariantMap& newRow,
                 double newRowValue, double newRowCost);

    Database& m_db;
    mutable QHash<QString, QVariantMap> m_rows; // 库存量, 金额, 成本价, 过期日期 by code; empty: no row
};

} // namespace merxa
