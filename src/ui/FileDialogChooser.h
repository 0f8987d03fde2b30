#pragma once
#include "core/FileChooser.h"

class QWidget;

namespace merxa {

// FileChooser shown as the file dialogs over a parent window.
class FileDialogChooser : public FileChooser {
public:
    explicit FileDialogChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    QString openFile(const QString& title, const QString& folder, const QString& filter,
                     const QString& selectedFilter = {}) override;
    QString saveFile(const QString& title, const QString& folder, const QStringList& filters,
                     QString* selected) override;

private:
    QWidget* m_parent;
};

} // namespace merxa
