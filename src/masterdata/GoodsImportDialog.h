#pragma once
// 导入 of the goods panel: the chosen file's first rows with a field choice
// over each column (matched by its heading), the text encoding of a .csv,
// whether goods already stored are updated, then 导入: the check's report,
// a last question, and the import in one transaction (masterdata/GoodsImport).
#include "masterdata/GoodsImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace merxa {

class Database;
class Prompt;

class GoodsImportDialog : public QDialog {
    Q_OBJECT
public:
    // user: who imports, for the audit log.
    GoodsImportDialog(Database& db, Prompt& prompt, const QString& path, const QString& user, QWidget* parent = nullptr);

    // The rows of the preview.
    static constexpr int PreviewRows = 20;
    // The file could be read (else the dialog has nothing to show).
    bool readOk() const { return m_sheet.ok(); }
    const Sheet& sheet() const { return m_sheet; }
    QTableWidget* preview() const { return m_preview; }
    QCheckBox* updateBox() const { return m_update; }
    // The field chosen for each column (-1: not imported).
    QVector<int> columns() const;
    // 导入: true when goods were stored (the dialog is then accepted).
    bool runImport();

private:
    void readFile();
    void fillPreview();

    Database& m_db;
    Prompt& m_prompt;
    QString m_path, m_user;
    Sheet m_sheet;
    QComboBox* m_encoding;
    QCheckBox* m_update;
    QLabel* m_info;
    QTableWidget* m_preview;
    QList<QComboBox*> m_fields;
};

} // namespace merxa
