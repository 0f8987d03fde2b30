#pragma once
// How a screen asks the user for a file: the screens pass file dialogs,
// tests pass scripted answers.
#include <QString>
#include <QStringList>

namespace merxa {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // A file to open, starting in folder; "" when none is chosen. filter as
    // "(*.mdb)", several separated by ";;"; selectedFilter is the one chosen
    // when the dialog opens (empty: the first).
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter,
                             const QString& selectedFilter = {}) = 0;
    // A name to save under, starting in folder; "" when none is chosen.
    // *selected: the filter chosen (given first in filters).
    virtual QString saveFile(const QString& title, const QString& folder, const QStringList& filters,
                             QString* selected) = 0;
};

} // namespace merxa
