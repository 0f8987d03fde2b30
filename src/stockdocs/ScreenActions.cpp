/*
 * Carries out the line and document steps that every kind of document on a screen shares: goods
 * entry by code, edits of a line, the whole-order discount, deleting a line, holding and deleting
 * held copies. Goods entry runs the typed text through parseCodeEntry, then tries the goods table,
 * an EAN-13 without its check digit and finally a label scale code, before the optional stock test
 * and DocumentLineModel::enter. Each step tells its refusal through the Prompt and returns -1 or
 * false. It touches the lines only on its last call, so a refusal leaves the document as it was.
 */
#include "stockdocs/ScreenActions.h"

#include "core/Prompt.h"
#include "core/ScaleCode.h"
#include "store/Database.h"
#include "store/Format.h"

#include <QRegularExpression>

namespace merxa::screenactions {

QString plainNumber(Decimal v)
{
    return v.rounded(Decimal::QuantityPlaces).toText();
}

void reportFailure(Prompt& prompt, const std::exception& e)
{
    // A DbError supplies its own message. Any other exception supplies what(), read as UTF-8.
    const auto* db = dynamic_cast<const DbError*>(&e);
    prompt.message(QStringLiteral("操作没有完成，单据保持原样：") + (db ? db->message() : QString::fromUtf8(e.what())),
                   QStringLiteral("提示"), Prompt::Icon::Warning);
}

CodeEntry parseCodeEntry(const QString& typed)
{
    CodeEntry e;
    const QString t = typed.trimmed();
    // The quantity sign may be the ASCII "*", "×" or the full-width "＊". The first one found
    // splits the text.
    const qsizetype sign = t.indexOf(QRegularExpression(QStringLiteral("[*×＊]")));
    if (sign < 0) {
        e.code = t;
        return e;
    }
    const QString q = t.left(sign).trimmed();
    e.code = t.mid(sign + 1).trimmed();
    // Up to three decimals, with or without a leading digit: "3", "3.5", "0.458" and ".5" match,
    // while "3." with no decimals also matches.
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d{0,3})?|\\.\\d{1,3})$"));
    // Text that is not such a number becomes Decimal(), so the test below refuses it the same way
    // as a 0 or a negative quantity.
    const Decimal v = number.match(q).hasMatch() ? Decimal::parse(q).value_or(Decimal()) : Decimal();
    // "3*6920010010001" gives quantity 3 and that code. "100000*x" and "1.2345*x" are refused, and
    // so is "3*" with nothing after the sign.
    if (!quantityProblem(v).isEmpty() || v >= 100000)
        e.error = QStringLiteral("数量“%1”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。").arg(q);
    else if (e.code.isEmpty())
        e.error = QStringLiteral("请在“*”后输入商品编号。");
    else
        e.quantity = v;
    return e;
}

namespace {

// A label scale's code read against the goods: the quantity it weighs and,
// for a priced code, the amount printed. goods is empty when the code was
// refused (and told); nothing at all when the code is no scale code.
struct Weighed {
    std::optional<GoodsInfo> goods;
    Decimal quantity;
    std::optional<Decimal> amount;
};

std::optional<Weighed> readScaleCode(Database& db, Prompt& prompt, const QString& code)
{
    // NotScale means the code is not in the scale layout loaded from the database. The caller then
    // treats it as an unknown goods code.
    const ScaleCode scale = ScaleCode::read(code, ScaleCodeFormat::load(db));
    if (scale.status == ScaleCode::Status::NotScale)
        return std::nullopt;
    Weighed w;
    if (scale.status == ScaleCode::Status::BadCheckDigit) {
        prompt.message(QStringLiteral("条码“%1”的校验位不对，请重新扫描。").arg(code));
        return w;
    }
    // The scale knows the goods by five digits: "00123" or "123".
    auto goods = goodsdata::find(db, scale.goodsCode);
    if (!goods) {
        // A scale code of "00123" is retried as "123". At least one character always stays, so
        // "00000" becomes "0".
        QString plain = scale.goodsCode;
        while (plain.size() > 1 && plain.startsWith(u'0'))
            plain.remove(0, 1);
        goods = goodsdata::find(db, plain);
    }
    if (!goods) {
        prompt.message(QStringLiteral("条码秤条码中的商品编号“%1”不存在。").arg(scale.goodsCode));
        return w;
    }
    const bool byWeight = scale.kind == ScaleCodeFormat::Kind::Weight;
    if (scale.value.isZero()) {
        prompt.message(byWeight ? QStringLiteral("条码中的重量为0。") : QStringLiteral("条码中的金额为0。"));
        return w;
    }
    if (byWeight) {
        w.quantity = scale.value;
    } else {
        // The amount stays as printed; the weight is worked back from the
        // price to three places.
        const Decimal price = goods->retailPrice.rounded(2);
        // Without a retail price the amount cannot be turned into a weight, and the code is
        // refused.
        if (price <= 0) {
            prompt.message(QStringLiteral("该商品没有零售价，不能由金额算出数量。"));
            return w;
        }
        // Example: an amount of 12.50 at a retail price of 5.00 gives a quantity of 2.5. The
        // amount keeps the printed 12.50 exactly, so rounding the weight cannot change what is
        // charged.
        w.quantity = Decimal::quotient(scale.value, price, Decimal::QuantityPlaces);
        w.amount = scale.value;
    }
    w.goods = goods;
    return w;
}

} // namespace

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
        auto goods = goodsdata::find(db, entry.code);
        std::optional<Weighed> weighed;
        // A 12-digit code is printed on its label as an EAN-13 with its
        // check digit, and scanned so.
        if (!goods && entry.code.size() == 13 && ean13CheckDigit(entry.code) == entry.code.back().unicode() - u'0') {
            goods = goodsdata::find(db, entry.code.left(12));
            if (goods)
                entry.code = goods->code;
        }
        // Only a 13-character code that matches no goods can be a scale code. An empty goods after
        // readScaleCode means the refusal was already told.
        if (!goods && entry.code.size() == 13) {
            weighed = readScaleCode(db, prompt, entry.code);
            if (weighed && !weighed->goods)
                return -1;
        }
        const Decimal times = entry.quantity; // "2*" before a scale code: two such packs
        if (weighed) {
            goods = weighed->goods;
            // Example: "2*" before a scale code that weighs 0.458 gives 0.916.
            entry.quantity = Decimal::product(entry.quantity, weighed->quantity, Decimal::QuantityPlaces);
        }
        if (!goods) {
            prompt.message(QStringLiteral("该商品不存在。"));
            return -1;
        }
        if (available) {
            const Decimal onHand = available(goods->code);
            // Stock that rounds to 0.00 refuses even a single scan.
            if (onHand.rounded(2).isZero()) {
                prompt.message(QStringLiteral("库存不足。"));
                return -1;
            }
            const int row = lines.rowOf(goods->code);
            const Decimal wanted = (row >= 0 ? lines.line(row).quantity : Decimal()) + entry.quantity;
            // A plain single scan needs only some stock. An explicit quantity or a weighed code
            // must fit, together with what the line already holds: with 5 on hand and 4 on the
            // line, "2*code" is refused.
            if ((weighed || entry.quantity != 1) && onHand < wanted) {
                prompt.message(QStringLiteral("库存不足。现有库存量为") + plainNumber(onHand) + QStringLiteral("。"));
                return -1;
            }
        }
        // Only a stocktake line carries a book quantity, which is the current stock on hand.
        const Decimal book =
            lines.shape() == LineShape::Stocktake ? goodsdata::stockOnHand(db, goods->code).rounded(Decimal::QuantityPlaces) : Decimal();
        const DocumentLine line = lines.lineFor(*goods, discount, book);
        std::optional<Decimal> amount;
        if (weighed && weighed->amount)
            amount = Decimal::product(Decimal::product(*weighed->amount, times, Decimal::Places), line.discount);
        // enter adds a new line or counts up an existing one, and returns its row.
        return lines.enter(line, entry.quantity, amount);
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return -1;
    }
}

double currentValue(const DocumentLineModel& lines, DocAction action, int row)
{
    // A row outside the lines, or an action with no value, starts from 0.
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

QString quantityProblem(Decimal v)
{
    if (v <= 0)
        return QStringLiteral("数量必须大于0。");
    // A value that changes when rounded to three places has more than three decimals.
    if (v.rounded(3) != v)
        return QStringLiteral("数量最多三位小数。");
    return {};
}

bool changeQuantity(Prompt& prompt, DocumentLineModel& lines, int row, Decimal v, const Available& available)
{
    if (row < 0 || row >= lines.count())
        return false;
    if (const QString problem = quantityProblem(v); !problem.isEmpty()) {
        prompt.message(problem);
        return false;
    }
    if (available) {
        try {
            const Decimal onHand = available(lines.line(row).code);
            // The new quantity replaces the line's quantity, so the whole of it is compared with
            // the stock, not just the increase.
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
        // A ratio is applied without any test.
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
    // A posted document is refused before the question is asked. A held or new one may go on.
    if (stored.exists() && !stored.held()) {
        prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
        return false;
    }
    if (!prompt.askOkCancel(QStringLiteral("确认要保存该信息吗？")))
        return false;
    // A refusal by the store itself gets the same message as the check above.
    if (!store.hold(doc)) {
        prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
        return false;
    }
    return true;
}

bool deleteHeld(Prompt& prompt, DocumentStore& store, const QString& number)
{
    // With no number selected nothing is asked and false is returned.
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
