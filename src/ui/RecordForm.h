#pragma once
// The one record form of every record list: a labelled box per field of the
// kind, 保存 and 取消. Opened to add or to change one list line; exec()
// returns Accepted after a save, and savedLine() is then the line to show.
#include "core/Records.h"
#include "ui/RecordScreen.h"

#include <QDialog>

namespace merxa {

class Database;
class Prompt;

class RecordForm : public QDialog {
    Q_OBJECT
public:
    using Mode = FormMode;
    // line: the list line to change (Modify); ignored on Add.
    RecordForm(const RecordKind& kind, const RecordScreen& screen, Database& db, Prompt& prompt, Mode mode,
               const ListRow& line = {}, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // The list line of the saved row (after the form was accepted).
    const ListRow& savedLine() const { return m_saved; }
    QWidget* field(int index) const { return m_fields.at(index); }
    QString text(int index) const;
    void setText(int index, const QString& value);

private:
    void save();

    const RecordKind& m_kind;
    Database& m_db;
    Prompt& m_prompt;
    Mode m_mode;
    qint64 m_rowid = 0;
    QList<QWidget*> m_fields;
    ListRow m_saved;
};

} // namespace merxa
