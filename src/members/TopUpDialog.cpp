/*
 * Builds the top-up window and keeps it in step with the stored value. The constructor lays out
 * the member line, the balance, the movement list and the amount, method and note fields, then
 * reads the member's name and calls showMember. topUp gathers the fields into a storedvalue::TopUp
 * and hands it to storedvalue::topUp. On success it clears the entry, refreshes through
 * showMember, reports the new balance and calls printSlip when one is set. Database errors while
 * loading go to Prompt::error, and refusals of a top-up go to Prompt::message.
 */
#include "members/TopUpDialog.h"

#include "core/Prompt.h"
#include "store/Database.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace merxa {

TopUpDialog::TopUpDialog(Database& db, Prompt& prompt, const QString& card, const QString& operatorName,
                         const QString& till, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
    , m_card(card.trimmed())
    , m_operator(operatorName)
    , m_till(till)
{
    setObjectName(QStringLiteral("frmChongZhi"));
    setWindowTitle(QStringLiteral("储值充值"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont big = font();
    // At least 16 points, otherwise 1.6 times the base size: for example, 9 pt gives 14.4, which
    // is raised to 16, and 12 pt gives 19.2.
    big.setPointSizeF(qMax(16.0, big.pointSizeF() * 1.6));
    big.setBold(true);

    auto* who = new QLabel(this);
    who->setObjectName(QStringLiteral("LabelMember"));
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("LabelBalance"));
    m_balance->setFont(big);

    m_list = new QTableWidget(0, 7, this);
    m_list->setObjectName(QStringLiteral("ListMovements"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("类别"),
                                       QStringLiteral("金额"), QStringLiteral("变动前"), QStringLiteral("变动后"),
                                       QStringLiteral("操作员")});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Because the list never takes focus, Tab and Enter stay with the form fields.
    m_list->setFocusPolicy(Qt::NoFocus);

    m_amount = new MoneyBox(this);
    m_amount->setObjectName(QStringLiteral("Text1"));
    // Negative amounts cannot be typed; a zero amount is still refused by storedvalue::topUp.
    m_amount->setAllowNegative(false);
    m_amount->setFont(big);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setValue(0);
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("ComboPay"));
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("Text2"));
    m_note->setMaxLength(50);
    // When the methods cannot be read, the choice stays empty, and a top-up then fails with
    // "请选择充值的付款方式。".
    try {
        for (const QString& m : payments::methods(m_db))
            if (m != payments::kStoredValue)
                m_method->addItem(m);
    } catch (const DbError& e) {
        m_prompt.error(e.message(), e.detail());
    }

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("充值金额"), this), 0, 0);
    form->addWidget(m_amount, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("付款方式"), this), 1, 0);
    form->addWidget(m_method, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("备注"), this), 2, 0);
    form->addWidget(m_note, 2, 1);

    auto* ok = new QPushButton(QStringLiteral("充值 Enter"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* close = new QPushButton(QStringLiteral("关闭 ESC"), this);
    close->setObjectName(QStringLiteral("Command2"));
    // With neither button auto-default, Enter in the amount box runs topUp once through
    // returnPressed and does not also press a button.
    ok->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TopUpDialog::topUp);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_amount, &QLineEdit::returnPressed, this, &TopUpDialog::topUp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(who);
    lay->addWidget(m_balance);
    lay->addWidget(m_list, 1);
    lay->addLayout(form);
    lay->addLayout(buttons);
    resize(640, 480);

    try {
        // The name comes from the lowest rowid holding the card; on error it stays empty in the
        // header and on the slip.
        m_name = m_db.scalar(QStringLiteral("SELECT 会员名称 FROM 会员 WHERE 会员卡号=? ORDER BY rowid LIMIT 1"), {m_card})
                     .toString()
                     .trimmed();
    } catch (const DbError& e) {
        m_prompt.error(e.message(), e.detail());
    }
    who->setText(QStringLiteral("会员卡号 %1　会员名称 %2").arg(m_card, m_name));
    showMember();
    m_amount->setFocus();
    m_amount->selectAll();
}

void TopUpDialog::showMember()
{
    try {
        m_balance->setText(QStringLiteral("储值余额 %1").arg(storedvalue::balance(m_db, m_card).rounded(2).toString()));
        const QVector<storedvalue::Movement> all = storedvalue::movements(m_db, m_card);
        // setRowCount resizes the table and setItem fills every cell, so a refresh leaves no old
        // lines behind.
        m_list->setRowCount(int(all.size()));
        // The newest first.
        for (int i = 0; i < all.size(); ++i) {
            // Row i takes the movement counted from the end, which puts the newest at the top.
            const storedvalue::Movement& m = all[all.size() - 1 - i];
            const QStringList cells{m.date, m.time, m.kind, m.amount.rounded(2).toString(), m.before.toString(),
                                    m.after.toString(), m.operatorName};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // 金额, 变动前 and 变动后 are right-aligned.
                if (c >= 3 && c <= 5)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_list->setItem(i, c, item);
            }
        }
        m_list->resizeColumnsToContents();
    } catch (const DbError& e) {
        m_prompt.error(e.message(), e.detail());
    }
}

void TopUpDialog::topUp()
{
    storedvalue::TopUp t;
    t.card = m_card;
    t.amount = Decimal(m_amount->value());
    t.method = m_method->currentText();
    t.operatorName = m_operator;
    t.till = m_till;
    t.note = m_note->text().trimmed();
    try {
        const storedvalue::Movement done = storedvalue::topUp(m_db, t);
        // The amount and note are cleared only after a stored top-up; on refusal they stay for
        // correction.
        m_amount->setValue(0);
        m_note->clear();
        showMember();
        m_prompt.message(QStringLiteral("充值成功，储值余额 %1。").arg(done.after.toString()));
        if (printSlip)
            printSlip(done, m_name);
    } catch (const DbError& e) {
        m_prompt.message(e.message());
    }
    // Focus returns to the selected amount in either case, ready for the next entry.
    m_amount->setFocus();
    m_amount->selectAll();
}

} // namespace merxa
