#pragma once
// The document a till builds, whatever its kind: the header every till has
// (number, operator, date, the 折扣 field), the lines with the goods entry
// and its stock test, the line edits of the function keys, the whole-order
// discount, delete and clear, holding, the held list, retrieving a held
// document and loading a stored one for change. The retail till and the
// delivery till are this document plus what is their own (member and
// settlement; customer, deliverer and process). No widgets: every question
// and message goes to the Prompt handed in. Nothing changes when an
// operation fails.
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"
#include "store/DocumentKinds.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace merxa {

class Database;
class Prompt;
class Session;

class TillDocument : public QObject {
    Q_OBJECT
public:
    TillDocument(Database& db, Session& session, const DocumentKindDef& kind, QObject* parent = nullptr);
    ~TillDocument() override;

    const DocumentKindDef& kind() const { return *m_kind; }

    // Header of the document.
    QString number() const { return m_number; }
    QString operatorName() const { return m_operator; }
    QString date() const { return m_date; }
    // The 折扣 field as typed; applied to goods entered afterwards.
    QString discountText() const { return m_discountText; }
    void setDiscountText(const QString& text);

    // The lines, for the list view, and their totals.
    DocumentLineModel* lines() { return &m_lines; }
    const DocumentLineModel* lines() const { return &m_lines; }
    double totalQuantity() const { return m_lines.totalQuantity(); }
    double totalAmount() const { return m_lines.totalAmount(); }
    // 总数量 / 总金额: "0.00", empty when there are no lines.
    QString totalQuantityText() const;
    QString totalAmountText() const;

    // Enter in the goods code box: the goods by exact code; refuses
    // "该商品不存在。" and, where the kind takes goods out of stock,
    // "库存不足。". Adds or counts up the line. Returns its row, or -1.
    int enterGoods(Prompt& prompt, const QString& code);

    // F2..F5 with the value confirmed in the value dialog. The value to
    // show first is currentValue(action, row).
    double currentValue(DocAction action, int row) const;
    // F2: where the kind takes goods out of stock, refuses more than the
    // stock on hand ("库存不足。现有库存量为n。").
    bool changeQuantity(Prompt& prompt, int row, double v);
    void changeListPrice(int row, double v);
    void changeUnitPrice(int row, double v);
    void changeDiscount(int row, double v);
    // One of the four edits above by its action.
    bool changeLine(Prompt& prompt, DocAction action, int row, double v);
    // F1 with the result of frmZDDZ: ratio (type 1) or new total (type 2).
    // An amount on a total of 0 is refused: "总金额为0，不能按整单金额打折。".
    enum class WholeDiscountType { Ratio = 1, Amount = 2 };
    bool wholeDiscount(Prompt& prompt, WholeDiscountType type, double value);
    // The neutral result frmZDDZ hands back on 取消.
    double neutralWholeDiscount(WholeDiscountType type) const;
    // F6: asks "确认要删除该记录吗？"; true when the line was removed.
    bool deleteLine(Prompt& prompt, int row);
    // ESC: no lines; the number and the header fields stay.
    void clearLines();

    // F11: asks "确认要保存该信息吗？" and holds the document; refuses
    // "已过帐的单据不能挂单。" when its number holds a stored document that
    // is not held. Nothing happens without lines. True when held; the till
    // then shows the next number and no lines.
    bool hold(Prompt& prompt);
    // F12: the held documents of the kind, for the held-document picker.
    QStringList heldNumbers() const;
    // 删除 F4 in the picker: asks "确认要删除该单据吗？"; deletes only a held copy.
    bool deleteHeld(Prompt& prompt, const QString& number);
    // 选择 Enter in the picker: loads the held document (header fields and
    // lines with side data). False when it is gone.
    bool retrieve(const QString& number);
    // Loads any stored document of this kind (the history browser's 修改).
    // False when it is gone.
    virtual bool load(const QString& number);

Q_SIGNALS:
    // Number, operator, date, 折扣 or another header field changed.
    void headerChanged();

protected:
    // Why a stored document comes onto the till.
    enum class LoadReason { Retrieve, Load };

    // The next number, operator and date, no lines.
    void newDocument();
    void setKind(const DocumentKindDef& kind);
    double discountValue() const;
    DocumentStore store() const { return DocumentStore(m_db, *m_kind); }
    // A header and lines ready for the store: number, operator, lines,
    // 折扣 and 合计数量, the kind's own header fields and, for a held copy,
    // its money (nothing paid, nothing owed).
    DocumentToSave documentToSave(bool held) const;
    // The kind's own header columns (客户, 送货人 ...).
    virtual void addHeaderFields(QVariantMap& header) const = 0;
    // The kind's own header fields from a stored header.
    virtual void readHeaderFields(const QVariantMap& header, LoadReason reason) = 0;
    // A change of a stored document the kind refuses (with its message)
    // before anything else is asked; the default refuses nothing.
    virtual bool refuseChange(Prompt& prompt, const StoredDocument& stored) const;
    bool loadStored(const QString& number, LoadReason reason);
    void reportFailure(Prompt& prompt, const std::exception& e) const;

    Database& m_db;
    Session& m_session;
    const DocumentKindDef* m_kind;
    DocumentLineModel m_lines;
    QString m_number, m_operator, m_date;
    bool m_numberProposed = false; // m_number is a new document's proposal
    QString m_discountText = QStringLiteral("1.00");

private:
    // Stock on hand of a code for this document's checks.
    double available(const QString& code) const;
    // The stock test of the kind for the shared steps; none when the kind has none.
    std::function<double(const QString&)> stockTest() const;
};

} // namespace merxa
