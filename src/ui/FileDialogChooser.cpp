/*
 * Shows Qt's open and save dialogs over the given parent, or over the active window when there is
 * none. An empty selectedFilter preselects nothing. saveFile starts on the first filter and, when
 * selected is not null, passes back the filter the user picked.
 */
#include "ui/FileDialogChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace merxa {

QString FileDialogChooser::openFile(const QString& title, const QString& folder, const QString& filter,
                                    const QString& selectedFilter)
{
    QString selected = selectedFilter;
    return QFileDialog::getOpenFileName(m_parent ? m_parent : QApplication::activeWindow(), title, folder, filter,
                                        selected.isEmpty() ? nullptr : &selected);
}

QString FileDialogChooser::saveFile(const QString& title, const QString& folder, const QStringList& filters,
                                    QString* selected)
{
    QString chosen = filters.value(0);
    const QString name = QFileDialog::getSaveFileName(m_parent ? m_parent : QApplication::activeWindow(), title, folder, filters.join(QStringLiteral(";;")), &chosen);
    if (selected)
        *selected = chosen;
    return name;
}

} // namespace merxa
