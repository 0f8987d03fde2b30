#pragma once
// The one-value edit dialogs of the document screens (frmOut15 of the till,
// frmIn15, frmPFMod, frmOther15, frmCheck15 of the stock documents, frmJinE
// and frmJinEShou of the settlements): one money box under a prompt, 确定
// and 取消. They differ only by data: the window's name, the caption and
// prompt of each edited column and the message for a zero value. Enter is
// 确定 and ESC is 取消. Their text sibling, RemarkDialog, edits one remark.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace merxa {

class MoneyBox;
class Prompt;

// The column of a document line a value dialog edits.
enum class ValueField {
    Quantity,  // 数量
    ListPrice, // 原价 (吊牌价 on the till)
    UnitPrice, // 折后单价
    Discount,  // 折扣
    Price,     // 价格 of a scrap line
    Settled,   // 本次付款金额 / 本次收款金额 of a settlement line
};

struct ValueDialogUse {
    ValueField field;
    QString caption;
    QString prompt;
};

// One member of the family.
struct ValueDialogKind {
    QString objectName;
    QString zeroMessage; // shown when 确定 is pressed on "0.00"
    QList<ValueDialogUse> uses;

    // The use of a field; null when this dialog does not edit it.
    const ValueDialogUse* use(ValueField field) const;
};

namespace ValueDialogs {
// Every value dialog of the system, by window name.
const QList<ValueDialogKind>& all();
// The dialog of that name; throws std::out_of_range for an unknown name.
const ValueDialogKind& kind(const QString& objectName);
} // namespace ValueDialogs

class ValueDialog : public QDialog {
    Q_OBJECT
public:
    // dEdit: the value of the edited column now; it stays so unless the
    // dialog is confirmed with a value other than zero.
    ValueDialog(const ValueDialogKind& kind, ValueField field, double dEdit, Prompt& prompt,
                QWidget* parent = nullptr);

    // The value handed back: the confirmed one, or the one it opened with.
    double dEdit() const { return m_dEdit; }
    MoneyBox* box() const { return m_box; }

    // A further rule for the confirmed value: the message why it cannot be
    // taken (the dialog stays open), or empty.
    std::function<QString(double)> check;

    void accept() override;

private:
    const ValueDialogKind& m_kind;
    Prompt& m_prompt;
    double m_dEdit;
    MoneyBox* m_box;
};

// frmBeiZhu / frmBeiZhuShou "修改备注": one text box holding the remark;
// 确定 or Enter hands the trimmed text back, 取消 or ESC the remark it
// opened with.
class RemarkDialog : public QDialog {
    Q_OBJECT
public:
    RemarkDialog(const QString& objectName, const QString& dBeiZhu, QWidget* parent = nullptr);

    QString dBeiZhu() const { return m_dBeiZhu; }
    QLineEdit* box() const { return m_box; }

    void accept() override;

private:
    QString m_dBeiZhu;
    QLineEdit* m_box;
};

} // namespace merxa
