#pragma once
// The goods form frmGoods1 ("商品信息"): adds a goods row or changes the
// one of the selected list line; exec() returns Accepted after a save.
#include "core/ListModel.h"
#include "masterdata/MasterLists.h"
#include "ui/FileChooser.h"
#include "ui/RecordScreen.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace merxa {

class Database;
class PictureBox;
class Prompt;

class GoodsForm : public QDialog {
    Q_OBJECT
public:
    // line: the selected line of the goods list (read in modify mode).
    // files asks for the picture (载入图片...).
    GoodsForm(Database& db, Prompt& prompt, FileChooser files, FormMode mode, const ListRow* line,
              QWidget* parent = nullptr);

    bool isModify() const { return m_mode == FormMode::Modify; }
    // The list line of the saved row (after the form was accepted).
    const ListRow& savedLine() const { return m_saved; }
    // The "..." beside 类别: opens the category window, true when a
    // category was added (tests and tools may replace it).
    std::function<bool()> openCategoryWindow;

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
    Prompt& m_prompt;
    FileChooser m_files;
    FormMode m_mode;
    QString m_pictureFolder;
    QString m_loadedCode;
    QString m_pictureName;   // file name held for 商品图片
    QString m_loadedPicture; // the file name the row had when opened
    QString m_pictureSource; // full path of a newly chosen picture
    ListRow m_saved;

    QLineEdit *m_code, *m_name, *m_spec, *m_retail, *m_wholesale, *m_upper, *m_lower, *m_remark;
    QComboBox *m_unit, *m_category, *m_brand, *m_supplier;
    QDateEdit* m_expiry;
    PictureBox* m_picture;
    QPushButton *m_save, *m_cancel;
};

} // namespace merxa
