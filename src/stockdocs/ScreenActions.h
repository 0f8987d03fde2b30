#pragma once
// The steps every document on a screen shares, whatever its kind: goods
// entered by code with the stock test, the line edits with theirs, the
// whole-order discount, deleting a line, holding and deleting a held copy,
// and the message for an operation that did not complete. Each asks and
// tells through the Prompt it is handed and leaves the lines unchanged when
// it refuses.
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"

#include <QString>
#include <exception>
#include <functional>

namespace merxa {

class Database;
class Prompt;

namespace screenactions {

// The stock a code may still take out: nothing given means no stock test.
using Available = std::function<Decimal(const QString& code)>;

// A quantity as a person writes it, to three places: no trailing zeros
// ("12", "3.5", "0.458").
QString plainNumber(Decimal v);
// Why a quantity a person typed (F2, the code field) is refused: it must
// be above 0 with at most three places ("数量最多三位小数。"). Empty when
// it is taken.
QString quantityProblem(Decimal v);
// "操作没有完成，单据保持原样：" and what failed.
void reportFailure(Prompt& prompt, const std::exception& e);

// What the code field holds: a goods code, or a quantity, "*" (or "×")
// and the code ("3*6920010010001", "0.5*…" for weighed goods).
struct CodeEntry {
    Decimal quantity = 1;
    QString code;
    QString error; // why the quantity is refused; empty when it is taken
};
// Reads the code field. A quantity must be a number above 0 and below
// 100000 with at most three decimals; no code after the sign is refused too.
CodeEntry parseCodeEntry(const QString& typed);

// Enter in the code field: the goods by exact code ("该商品不存在。"), so
// many of it when a quantity comes first (a bad one is told and enters
// nothing); a code that holds "*" itself is taken as the code. With a stock
// test a code of no stock is refused ("库存不足。"), and so is a quantity
// that brings the line above the stock ("库存不足。现有库存量为n。"). A new
// line takes the discount given and, on a stocktake, the stock on hand as
// its book quantity. An EAN-13 of no goods is the goods of its first
// twelve digits when there is one (its label added the check digit). A
// code of no goods that is a label scale's code
// (core/ScaleCode.h) enters its goods by weight, or by the amount printed,
// kept exactly (× the line's 折扣), and the weight worked back from the
// 零售价 to three places; a wrong check digit or an unknown goods code in it
// is told and enters nothing. Returns the line's row, or -1.
int enterGoods(Database& db, Prompt& prompt, DocumentLineModel& lines, const QString& code, double discount,
               const Available& available);
// The value an edit of the line starts from.
double currentValue(const DocumentLineModel& lines, DocAction action, int row);
// F2: a quantity quantityProblem() refuses is told; with a stock test,
// more than the stock is refused ("库存不足。现有库存量为n。").
bool changeQuantity(Prompt& prompt, DocumentLineModel& lines, int row, Decimal v, const Available& available);
// F1 with the result of frmZDDZ; a new total on lines that total 0 is
// refused: "总金额为0，不能按整单金额打折。".
bool wholeDiscount(Prompt& prompt, DocumentLineModel& lines, bool amount, double value);
// F6: asks "确认要删除该记录吗？".
bool deleteLine(Prompt& prompt, DocumentLineModel& lines, int row);
// F11: a posted document is refused ("已过帐的单据不能挂单。") before the
// question "确认要保存该信息吗？"; OK replaces a held copy in one transaction.
bool hold(Prompt& prompt, DocumentStore& store, const DocumentToSave& doc);
// 删除 F4 of a held-document picker: asks "确认要删除该单据吗？"; only a held copy goes.
bool deleteHeld(Prompt& prompt, DocumentStore& store, const QString& number);

} // namespace screenactions
} // namespace merxa
