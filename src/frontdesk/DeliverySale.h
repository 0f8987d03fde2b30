#pragma once
// The delivery sale on the delivery till: the document (number, operator,
// date, 折扣, lines, holding, retrieving: Document) with the
// customer, phone, address, deliverer and delivery fee, and the process of
// the document (流程): F9 prints the delivery note and stores it as
// "送货中", F8 stores it as "交易完成" and only then takes the goods out of
// stock (at cost), F10 stores it as "交易取消". A document once "交易完成"
// is final: nothing on this till changes it again. A cancelled document
// may be revived (F9 or F8 after loading it: nothing was posted for it).
//
// Driven as the delivery till drives it, or by another program with a
// QCoreApplication, an open Database, a Session and a FixedPrompt:
//   DeliverySale d(db, session);  d.open();
//   d.setCustomerName(..); d.setCustomerPhone(..); d.setAddress(..);
//   d.setDeliverer(..); d.setFeeText("10");
//   d.enterGoods(prompt, code);                   // Enter in Text11
//   d.deliver(prompt, print);                     // F9: saved, then printed
//   d.complete(prompt);                           // F8
#include "stockdocs/Document.h"
#include "output/Receipt.h"

#include <functional>

namespace merxa {

class DeliverySale : public Document {
    Q_OBJECT
public:
    DeliverySale(Database& db, Session& session, QObject* parent = nullptr);
    ~DeliverySale() override;

    // Opens the till for a new delivery (配送销售): the document kind "配送",
    // 当前流程 "配送申请中", the next number, operator and date, no lines,
    // the customer fields and the deliverer empty, 送货费 "0.00". The 折扣
    // field keeps its value.
    void open();

    // The header fields of the delivery.
    QString customerName() const { return m_customerName; }    // 客户名称 Text1(46)
    QString customerPhone() const { return m_customerPhone; }  // 客户电话 Text1(45)
    QString address() const { return m_address; }              // 送货地址 Text1(44)
    QString deliverer() const { return m_deliverer; }          // 送货人 Text1(48)
    QString feeText() const { return m_feeText; }              // 送货费 Text1(50)
    QString process() const { return m_process; }              // 当前流程 Text1(51)
    void setCustomerName(const QString& text) { m_customerName = text; }
    void setCustomerPhone(const QString& text) { m_customerPhone = text; }
    void setAddress(const QString& text) { m_address = text; }
    void setDeliverer(const QString& text) { m_deliverer = text; }
    // 送货费 is money: the text becomes its value "0.00", "0.00" when it is
    // no number; an empty text stays empty (and is refused on saving).
    void setFeeText(const QString& text);

    // What a save stores as the document's 流程.
    enum class Outcome { Completed, Delivering, Cancelled };
    static QString processOf(Outcome outcome);

    struct SaveOutcome {
        // Saved; Refused (a message said why, nothing stored); NoLines
        // (nothing happened); Failed (the database refused, nothing stored).
        enum Status { Saved, Refused, NoLines, Failed } status = Refused;
        QString number;    // the number stored
        DeliveryNote note; // what the delivery note prints (F9)
    };
    // Prints a delivery note; called after the document is stored.
    using NotePrinter = std::function<void(const DeliveryNote&)>;

    // F8 交易完成: stores the document and takes its goods out of stock.
    SaveOutcome complete(Prompt& prompt) { return save(prompt, Outcome::Completed); }
    // F9 打送货单: stores the document as "送货中", then prints the note from
    // what was stored. A failed note leaves the document stored.
    SaveOutcome deliver(Prompt& prompt, const NotePrinter& print)
    {
        return save(prompt, Outcome::Delivering, print);
    }
    // F10 交易取消: stores the document as "交易取消"; no stock moves.
    SaveOutcome cancel(Prompt& prompt) { return save(prompt, Outcome::Cancelled); }

    // Saving with an outcome, in order: a completed document is refused
    // ("该单据已交易完成，不能修改。"); the delivery fields are checked
    // ("请输入送货人名称。", "请输入送货地址。", "请输入客户电话。",
    // "请输入客户名称。", "请输入送货费。"); with no lines nothing happens;
    // then one transaction replaces what is stored under the number and, for
    // 交易完成, posts the stock. The till moves on to the next number with no
    // lines and 当前流程 "配送申请中"; the customer, deliverer, fee and
    // 折扣 fields stay. Then the note is printed when a printer is given.
    SaveOutcome save(Prompt& prompt, Outcome outcome, const NotePrinter& print = {});

protected:
    void addHeaderFields(QVariantMap& header) const override;
    void readHeaderFields(const QVariantMap& header, LoadReason reason) override;
    // A stored "交易完成" is final.
    bool refuseChange(Prompt& prompt, const StoredDocument& stored) const override;

private:
    // The delivery fields in the order they are checked; false after the
    // message of the first one missing.
    bool checkFields(Prompt& prompt) const;
    DeliveryNote noteOf(const SaveResult& saved) const;

    QString m_customerName, m_customerPhone, m_address, m_deliverer;
    QString m_feeText = QStringLiteral("0.00");
    Decimal fee() const; // 送货费 as typed, "0.00"
    QString m_process;
};

} // namespace merxa
