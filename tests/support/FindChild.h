#pragma once
// A widget's child by objectName, for the tests of the screens: a name
// that is not there stops the test at once with the name, rather than
// crashing on a null later.
#include <QString>
#include <QWidget>

namespace merxa::test {

template <class T>
T* child(const QObject* parent, const QString& name)
{
    T* c = parent->findChild<T*>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

template <class T>
T* child(const QObject& parent, const QString& name)
{
    return child<T>(&parent, name);
}

} // namespace merxa::test
