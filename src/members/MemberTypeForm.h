#pragma once
// A member type on screen: the type form frmHYType and the type list
// window frmGoodHuiYuanType. Every screen is handed its Prompt.
#include "members/MemberTypes.h"

#include <QDialog>

class QLineEdit;

namespace merxa {

class Database;
class MoneyBox;
class Prompt;
class RecordWindow;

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
RecordWindow* makeMemberTypeWindow(Database& db, Prompt& prompt, QWidget* parent = nullptr);

} // namespace merxa
