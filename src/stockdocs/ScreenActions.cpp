#include "stockdocs/ScreenActions.h"

#include "core/Prompt.h"
#include "store/Database.h"
#include "store/Format.h"

#include <QRegularExpression>

namespace merxa::screenactions {

QString plainNumber(Decimal v)
{
    return v.rounded(2).toText();
}

void reportFailure(Prompt& prompt, const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    prompt.message(QStringLiteral("操作没有完成，单据保持原样：") + (db ? db->message() : QString::fromUtf8(e.what())),
                   QStringLiteral("提示"), Prompt::Icon::Warning);
}

CodeEntry parseCodeEntry(const QString& typed)
{
    CodeEntry e;
    const QString t = typed.trimmed();
    const qsizetype sign = t.indexOf(QRegularExpression(QStringLiteral("[*×＊]")));
    if (sign < 0) {
        e.code = t;
        return e;
    }
    const QString q = t.left(sign).trimmed();
    e.code = t.mid(sign + 1).trimmed();
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d{0,2})?|\\.\\d{1,2})$"));
    const Decimal v = Decimal::parse(q).value_or(Decimal());
    if (!number.match(q).hasMatch() || v <= 0 || v >= 100000)
        e.error = QStringLiteral("数量“%1”不对：请在“*”前输入大于0的数量，最多两位小数，如 3*商品编号。").arg(q);
    else if (e.code.isEmpty())
        e.error = QStringLiteral("请在“*”后输入商品编号。");
    else
        e.quantity = v;
    return e;
}

int enterGoods(Database& db, Prompt& prompt, DocumentLineModel& lines, const QString& code, double discount,
               const Available& available)
{
    if (code.trimmed().isEmpty())
        return -1;
    try {
        CodeEntry entry = parseCodeEntry(code);
        // A code that holds the sign itself is a code.
        if (entry.quantity == 1 && entry.code != code.trimmed() && goodsdata::find(db, code.trimmed()))
            entry = {1, code.trimmed(), {}};
        if (!entry.error.isEmpty()) {
            prompt.message(entry.error);
            return -1;
        }
        const auto goods = goodsdata::find(db, entry.code);
        if (!goods) {
            prompt.message(QStringLiteral("该商品不存在。"));
            return -1;
        }
        if (available) {
            const Decimal onHand = available(goods->code);
            if (onHand.rounded(2).isZero()) {
                prompt.message(QStringLiteral("库存不足。"));
                return -1;
            }
            const int row = lines.rowOf(goods->code);
            const Decimal wanted = (row >= 0 ? lines.line(row).quantity : Decimal()) + entry.quantity;
            if (entry.quantity != 1 && onHand < wanted) {
                prompt.message(QStringLiteral("库存不足。现有库存量为") + plainNumber(onHand) + QStringLiteral("。"));
                return -1;
            }
        }
        const Decimal book =
            lines.shape() == LineShape::Stocktake ? goodsdata::stockOnHand(db, goods->code).rounded(2) : Decimal();
        return lines.enter(lines.lineFor(*goods, discount, book), entry.quantity);
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return -1;
    }
}

double currentValue(const DocumentLineModel& lines, DocAction action, int row)
{
    if (row < 0 || row >= lines.count())
        return 0;
    const DocumentLine& l = lines.line(row);
    switch (action) {
    case DocAction::ChangeQuantity: return l.quantity.toDouble();
    case DocAction::ChangeListPrice: return l.listPrice.toDouble();
    case DocAction::ChangeUnitPrice: return l.unitPrice.toDouble();
    case DocAction::ChangeDiscount: return l.discount.toDouble();
    default: return 0;
    }
}

bool changeQuantity(Prompt& prompt, DocumentLineModel& lines, int row, Decimal v, const Available& available)
{
    if (row < 0 || row >= lines.count())
        return false;
    if (available) {
        try {
            const Decimal onHand = available(lines.line(row).code);
            if (onHand < v) {
                prompt.message(QStringLiteral("库存不足。现有库存量为") + plainNumber(onHand) + QStringLiteral("。"));
                return false;
            }
        } catch (const DbError& e) {
            reportFailure(prompt, e);
            return false;
        }
    }
    lines.setQuantity(row, v);
    return true;
}

bool wholeDiscount(Prompt& prompt, DocumentLineModel& lines, bool amount, double value)
{
    if (lines.isEmpty())
        return false;
    if (!amount) {
        lines.applyRatio(value);
        return true;
    }
    if (!lines.applyAmount(value)) {
        prompt.message(QStringLiteral("总金额为0，不能按整单金额打折。"));
        return false;
    }
    return true;
}

bool deleteLine(Prompt& prompt, DocumentLineModel& lines, int row)
{
    if (row < 0 || row >= lines.count())
        return false;
    if (!prompt.askOkCancel(QStringLiteral("确认要删除该记录吗？")))
        return false;
    lines.removeLine(row);
    return true;
}

bool hold(Prompt& prompt, DocumentStore& store, const DocumentToSave& doc)
{
    const StoredDocument stored = store.read(doc.number);
    if (stored.exists() && !stored.held()) {
        prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
        return false;
    }
    if (!prompt.askOkCancel(QStringLiteral("确认要保存该信息吗？")))
        return false;
    if (!store.hold(doc)) {
        prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
        return false;
    }
    return true;
}

bool deleteHeld(Prompt& prompt, DocumentStore& store, const QString& number)
{
    if (number.isEmpty() || !prompt.askYesNo(QStringLiteral("确认要删除该单据吗？")))
        return false;
    try {
        return store.deleteHeld(number);
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
}

} // namespace merxa::screenactions
