#pragma once
// Suppliers, customers and employees: the record forms (frmProvider1,
// frmCustomer1, frmOperation1) and the work panels 17, 18, 19.
#include "masterdata/Partners.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace merxa {

class Database;
class ListView;
class Session;

class PartnerForm : public QDialog {
    Q_OBJECT
public:
    // The mode is session.bMod (0 add, -1 change the given list line).
    PartnerForm(const PartnerKind& kind, Database& db, Session& session, const ListRow* line,
                QWidget* parent = nullptr);
    // The list line of the saved row (after the form was accepted).
    const ListRow& savedLine() const { return m_saved; }
    QWidget* field(int index) const { return m_fields.at(index); }

    // Opens the form modally to add a partner from another screen (the "..."
    // buttons); returns bCancel: 0 after a save, -1 when cancelled. The
    // caller then refills its drop-down with partners::names and selects
    // the last entry.
    static int open(const PartnerKind& kind, Database& db, Session& session, QWidget* parent);

private:
    void save();
    QString text(int index) const;

    const PartnerKind& m_kind;
    Database& m_db;
    QString m_loadedCode;
    QList<QWidget*> m_fields;
    ListRow m_saved;
};

class PartnerPanel : public QWidget {
    Q_OBJECT
public:
    PartnerPanel(PartnerKind::Id kind, Database& db, Session& session, QWidget* parent = nullptr);

    // Fill the list with every row under the panel's stored condition
    // (sCon3 suppliers, sCon4 customers, sCon5 employees).
    void load();
    void LoadProvider() { load(); }
    void LoadCustomer() { load(); }
    void LoadWorker() { load(); }

    const ListQuery& storedCondition() const { return m_condition; }
    const PartnerKind& kind() const { return m_kind; }
    ListView* listView() const { return m_view; }

private:
    void runQuery();
    void edit(int mode);
    void removeLine();

    const PartnerKind& m_kind;
    Database& m_db;
    Session& m_session;
    ListQuery m_condition;
    QComboBox* m_chooser;
    QLineEdit* m_text;
    ListModel* m_model;
    ListView* m_view;
};

// Panel 19: the employees.
class WorkerPanel : public PartnerPanel {
    Q_OBJECT
public:
    WorkerPanel(Database& db, Session& session, QWidget* parent = nullptr)
        : PartnerPanel(PartnerKind::Employee, db, session, parent)
    {
    }
};

} // namespace merxa
