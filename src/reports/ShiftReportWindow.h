#pragma once
// "交班报表" (frmShiftReport): the owner's window over shiftreport:: — the
// days from..to, a cashier or 全部, 查询, the list of shifts, a line with
// the count, the sum of the differences and the takings per method, and
// Excel 输出 / 打印 through the system's list outputs.
#include "ui/RecordScreen.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;

namespace merxa {

class Database;
class ListModel;
class ListView;

class ShiftReportWindow : public QDialog {
    Q_OBJECT
public:
    ShiftReportWindow(Database& db, ListOutputs outputs, const QDate& today, QWidget* parent = nullptr);

    void query(); // 查询
    ListView* listView() const { return m_view; }
    QLabel* totalsLabel() const { return m_totals; }
    QComboBox* cashierBox() const { return m_cashier; }
    QDateEdit* fromBox() const { return m_from; }

private:
    Database& m_db;
    ListOutputs m_outputs;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_cashier;
    ListModel* m_model;
    ListView* m_view;
    QLabel* m_totals;
};

} // namespace merxa
