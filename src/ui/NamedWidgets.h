#pragma once
// A line box and a button made with their object names, as the forms name
// their controls ("Text1", "cmdOK").
#include <QLineEdit>
#include <QPushButton>

namespace merxa {

inline QLineEdit* namedLineEdit(const QString& objectName, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    return e;
}

// A button that Enter does not press unless it is made the default.
inline QPushButton* namedButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

} // namespace merxa
