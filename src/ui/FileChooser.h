#pragma once
// Asking the user for a file: screens that need one are handed a chooser by
// their caller, so tests and tools answer without a dialog.
#include <QString>
#include <functional>

class QWidget;

namespace merxa {

struct FileChooser {
    // The file chosen to open; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& filters,
                          const QString& selectedFilter)>
        open;
};

// Qt's file dialog (in Chinese once the program's translations are loaded).
FileChooser systemFileChooser();

} // namespace merxa
