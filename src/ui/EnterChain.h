#pragma once
// Enter moving through a form's fields.
#include <QList>
#include <QObject>

class QWidget;

namespace merxa {

// Enter in a field with a value moves the focus to the next field, and from
// the last one to the final button; Enter in an empty field does nothing.
class EnterChain : public QObject {
public:
    EnterChain(QList<QWidget*> fields, QWidget* last, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    static bool hasValue(QWidget* field);

private:
    QList<QWidget*> m_fields;
    QWidget* m_last;
};

} // namespace merxa
