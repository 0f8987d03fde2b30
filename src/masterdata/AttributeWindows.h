#pragma once
// The brand and unit windows: a list window (frmGoodsPinPai,
// frmGoodsBaseUnit) and an edit window for one entry (frmBrand, frmUnit1),
// both driven by the kind.
#include "masterdata/AttributeLists.h"

#include <QDialog>

class QLineEdit;

namespace merxa {

class Database;
class ListView;
class Session;

class AttributeEditDialog : public QDialog {
    Q_OBJECT
public:
    // bMod 0 adds; -1 changes the given line (code, name).
    AttributeEditDialog(const AttributeKind& kind, Database& db, int bMod, const ListRow* line,
                        QWidget* parent = nullptr);
    // The saved line (code, name), after the window was accepted.
    const ListRow& savedLine() const { return m_saved; }
    // The goods form's "..." button: always adds; returns bCancel (0 saved,
    // -1 cancelled).
    static int addFromGoodsForm(const AttributeKind& kind, Database& db, QWidget* parent);

private:
    void save();

    const AttributeKind& m_kind;
    Database& m_db;
    QString m_loadedCode;
    ListRow m_saved;
    QLineEdit *m_code, *m_name;
};

class AttributeListWindow : public QDialog {
    Q_OBJECT
public:
    AttributeListWindow(const AttributeKind& kind, Database& db, QWidget* parent = nullptr);
    ListView* listView() const { return m_view; }
    // Opens the list window modally (menu 商品品牌 / 商品单位).
    static void open(const AttributeKind& kind, Database& db, QWidget* parent);
    static void openBrandList(Database& db, Session& session, QWidget* parent);
    static void openUnitList(Database& db, Session& session, QWidget* parent);

    // 0 add, -1 modify: the mode the edit window opens in.
    int bMod = 0;

private:
    void edit(int mode);
    void removeLine();

    const AttributeKind& m_kind;
    Database& m_db;
    ListModel* m_model;
    ListView* m_view;
};

} // namespace merxa
