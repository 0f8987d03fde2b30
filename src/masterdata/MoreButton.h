#pragma once
// The "..." button beside a drop-down of a form: it adds an entry to the
// list the drop-down is filled from, which is then refilled with the new
// entry chosen.
#include <QStringList>

class QComboBox;
class QPushButton;
class QWidget;

namespace merxa {

// A "..." button beside a drop-down.
QPushButton* makeMoreButton(const QString& objectName, QWidget* parent);
// Clears and refills a drop-down, then selects its last entry.
void refillSelectLast(QComboBox* box, const QStringList& values);

} // namespace merxa
