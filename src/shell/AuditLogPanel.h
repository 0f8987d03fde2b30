#pragma once
// The 操作日志 work panel: a date range, the user and action choices, a
// search text, 查询, 打印, Excel 输出 and the list of the log's rows.
#include "ui/RecordScreen.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace merxa {

class Clock;
class Database;
class ListModel;
class ListView;

class AuditLogPanel : public QWidget {
    Q_OBJECT
public:
    AuditLogPanel(Database& db, const Clock& clock, ListOutputs outputs, QWidget* parent = nullptr);

    // The menu's fill: the last seven days, every user and action.
    void load();
    // 查询: the rows the choices ask for.
    void runQuery();

    ListView* listView() const { return m_view; }
    ListModel* model() const { return m_model; }

private:
    void refillUsers();

    Database& m_db;
    const Clock& m_clock;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_user;
    QComboBox* m_action;
    QLineEdit* m_text;
    ListModel* m_model;
    ListView* m_view;
};

} // namespace merxa
