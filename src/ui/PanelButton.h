#pragma once
// A button of a work panel's search line: named, captioned, never taking
// the Enter key of the line's text box.
#include <QBoxLayout>
#include <QPushButton>

namespace merxa {

inline QPushButton* addPanelButton(QBoxLayout* row, QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

} // namespace merxa
