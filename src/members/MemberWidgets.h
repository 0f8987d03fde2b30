#pragma once
// The member screens: the member form frmHuiYuan, the member type window
// frmGoodHuiYuanType with its form frmHYType, the member list with its
// query (the members panel and the member picker frmHYInfo share it).
// Every screen is handed the Prompt its messages go to.
#include "members/MemberTypes.h"
#include "members/Members.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace merxa {

class Database;
class ListModel;
class ListView;
class MoneyBox;
class Prompt;
class Session;

// frmHYType: one member type, added or changed.
class MemberTypeForm : public QDialog {
    Q_OBJECT
public:
    // line: the list line to change; null adds a type.
    MemberTypeForm(Database& db, Prompt& prompt, const ListRow* line, QWidget* parent = nullptr);
    const ListRow& savedLine() const { return m_saved; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* nameBox() const { return m_name; }
    MoneyBox* discountBox() const { return m_discount; }
    QLineEdit* pointsBox() const { return m_points; }
    void save();

private:
    Database& m_db;
    Prompt& m_prompt;
    qint64 m_rowId = 0;
    QLineEdit *m_code, *m_name, *m_points;
    MoneyBox* m_discount;
    ListRow m_saved;
};

// frmGoodHuiYuanType "会员类型": the type list with 添加, 修改, 删除, 退出.
class MemberTypeWindow : public QDialog {
    Q_OBJECT
public:
    MemberTypeWindow(Database& db, Prompt& prompt, QWidget* parent = nullptr);
    // The menu entry 会员类型: opens the window modally.
    static void open(Database& db, Prompt& prompt, QWidget* parent);

    ListView* listView() const { return m_view; }
    void add() { edit(0); }
    void modify() { edit(-1); }
    void removeLine();

    // The window's own add/modify switch (0 add, -1 modify).
    int bMod = 0;

private:
    void edit(int mode);

    Database& m_db;
    Prompt& m_prompt;
    ListModel* m_model;
    ListView* m_view;
};

// frmHuiYuan "会员信息": one member, added or changed.
class MemberForm : public QDialog {
    Q_OBJECT
public:
    // The mode is session.bMod (0 add, -1 change the given list line).
    MemberForm(Database& db, Session& session, Prompt& prompt, const ListRow* line, QWidget* parent = nullptr);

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
    // The "..." button beside the type choice: adds a type, then the choice
    // is refilled with the new type selected.
    void addType();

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

// The member list with its query line (field chooser, text, 查询). The
// condition stays until the next 查询.
class MemberList : public QWidget {
    Q_OBJECT
public:
    struct Names {
        QString chooser, text, query, list;
    };
    MemberList(Database& db, const Names& names, QWidget* parent = nullptr);

    // Fills the list under the stored condition, first line selected.
    void load();
    // Stores the chosen field and the typed text as the condition, then loads.
    void runQuery();
    const ListQuery& storedCondition() const { return m_condition; }
    ListModel* model() const { return m_model; }
    ListView* view() const { return m_view; }
    QComboBox* chooser() const { return m_chooser; }
    QLineEdit* textBox() const { return m_text; }
    // The query line, for the caller's own buttons.
    QWidget* queryLine() const { return m_queryLine; }

private:
    Database& m_db;
    ListQuery m_condition;
    QWidget* m_queryLine;
    QComboBox* m_chooser;
    QLineEdit* m_text;
    ListModel* m_model;
    ListView* m_view;
};

// The members panel (content of Panel1_2): the member list, 查询, 添加,
// 修改, 删除, Excel 输出, 打印.
class MemberPanel : public QWidget {
    Q_OBJECT
public:
    MemberPanel(Database& db, Session& session, Prompt& prompt, QWidget* parent = nullptr);

    // Fills the list under the stored condition sCon6.
    void LoadHuiYuanGuanLi() { m_list->load(); }
    MemberList* list() const { return m_list; }
    ListView* listView() const;
    void add() { edit(0); }
    void modify() { edit(-1); }
    void removeLine();

private:
    void edit(int mode);

    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    MemberList* m_list;
};

// frmHYInfo "会员信息": find a member and double-click its line.
class MemberPicker : public QDialog {
    Q_OBJECT
public:
    MemberPicker(Database& db, QWidget* parent = nullptr);

    // The till's member button: opens the picker modally and returns the
    // card number (trimmed) of the member double-clicked, empty when the
    // picker was closed without a choice.
    static QString pick(Database& db, QWidget* parent);

    MemberList* list() const { return m_list; }
    QString chosenCard() const { return m_card; }
    // A double-click on a line: keeps its card and closes; with no line
    // selected it just closes.
    void pickRow(int row);

private:
    MemberList* m_list;
    QString m_card;
};

} // namespace merxa
