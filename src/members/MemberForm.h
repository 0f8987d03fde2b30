#pragma once
// A member on screen: the member form frmHuiYuan and the members panel
// (Panel1_2), a record panel of the member list that opens the form. Every
// screen is handed its Prompt.
#include "members/Members.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace merxa {

class Database;
class Prompt;
class RecordPanel;
class Session;

// frmHuiYuan "会员信息": one member, added or changed.
class MemberForm : public QDialog {
    Q_OBJECT
public:
    // line: the list line to change (bMod -1); null adds a member (bMod 0).
    MemberForm(Database& db, Prompt& prompt, const ListRow* line, QWidget* parent = nullptr);

    // The till's "add member" button: opens the form to add (bMod 0, then
    // restored) and returns the card number saved, empty when cancelled.
    static QString addMember(Database& db, Session& session, Prompt& prompt, QWidget* parent);

    // The list line and the card of the saved member (after the form was accepted).
    const ListRow& savedLine() const { return m_saved; }
    QString savedCard() const { return m_saved.value(members::ColCard); }
    // 0 after a save, -1 when cancelled.
    int bCancel = -1;

    QLineEdit* cardBox() const { return m_card; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* pointsBox() const { return m_points; }
    QDateEdit* issuedBox() const { return m_issued; }
    QLineEdit* birthdayBox() const { return m_birthday; }
    QLineEdit* phoneBox() const { return m_phone; }
    QLineEdit* qqBox() const { return m_qq; }
    QLineEdit* addressBox() const { return m_address; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    void save();
    // The "..." button beside the type choice: adds a type (frmHYType),
    // then typeAdded().
    void addType();
    // Refills the type choice and selects its last entry, the type just added.
    void typeAdded();

private:
    void fillTypes();

    Database& m_db;
    Prompt& m_prompt;
    qint64 m_rowId = 0;
    QLineEdit *m_card, *m_name, *m_points, *m_birthday, *m_phone, *m_qq, *m_address;
    QComboBox* m_type;
    QDateEdit* m_issued;
    QPlainTextEdit* m_remark;
    QPushButton* m_ok;
    ListRow m_saved;
};

// The members panel (content of Panel1_2): the member list with 查询,
// 添加, 修改, 删除, Excel 输出, 打印; its load() is LoadHuiYuanGuanLi and
// keeps the condition sCon6 of the last 查询.
RecordPanel* makeMemberPanel(Database& db, Prompt& prompt, QWidget* parent = nullptr);

} // namespace merxa
