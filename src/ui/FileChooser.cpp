/*
 * Builds the default chooser, whose open function shows Qt's open dialog in its default folder
 * with the given filter preselected.
 */
#include "ui/FileChooser.h"

#include <QFileDialog>

namespace merxa {

FileChooser systemFileChooser()
{
    FileChooser c;
    c.open = [](QWidget* parent, const QString& caption, const QString& filters, const QString& selectedFilter) {
        QString selected = selectedFilter;
        return QFileDialog::getOpenFileName(parent, caption, QString(), filters, &selected);
    };
    return c;
}

} // namespace merxa
