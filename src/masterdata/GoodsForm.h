#pragma once
// The goods form frmGoods1 ("商品信息"): adds a goods row (session bMod 0)
// or changes the one of the selected list line (bMod -1).
#include "core/ListModel.h"
#include "masterdata/MasterLists.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace merxa {

class Database;
class PictureBox;
class Session;

class GoodsForm : public QDialog {
    Q_OBJECT
public:
    // line: the selected line of the goods list (read in modify mode).
    GoodsForm(Database& db, Session& session, const ListRow* line, QWidget* parent = nullptr);

    bool isModify() const { return !m_loadedCode.isEmpty(); }
    // The list line of the saved row (after the form was accepted).
    const ListRow& savedLine() const { return m_saved; }

    // Asks for a picture file ("打开", *.bmp / *.jpg / *.gif, jpg first);
    // replaceable so tests and tools can answer without a dialog.
    static std::function<QString(QWidget*)>& pictureChooser();

private:
    void loadPicture();
    void save();
    // Opens a list editor from a "..." button; after a save the drop-down is
    // refilled and its last entry chosen.
    void refillAfter(const std::function<bool()>& openEditor, QComboBox* box,
                     const std::function<QStringList()>& names);
    void refillAfterUnit();
    void refillAfterCategory();
    void refillAfterBrand();
    void refillAfterSupplier();
    // A "..." button that adds a row to a master list.
    void refillAfterAdding(MasterList list, QComboBox* box, const QString& table);

    Database& m_db;
    Session& m_session;
    int m_bMod;
    QString m_pictureFolder;
    QString m_loadedCode;
    QString m_pictureName;   // file name held for 商品图片
    QString m_pictureSource; // full path of a newly chosen picture
    ListRow m_saved;

    QLineEdit *m_code, *m_name, *m_spec, *m_retail, *m_wholesale, *m_upper, *m_lower, *m_remark;
    QComboBox *m_unit, *m_category, *m_brand, *m_supplier;
    QDateEdit* m_expiry;
    PictureBox* m_picture;
    QPushButton *m_save, *m_cancel;
};

} // namespace merxa
