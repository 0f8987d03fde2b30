/*
 * Helpers for the "..." buttons: a narrow 28-pixel button that is never auto-default, and a combo
 * refill.
 */
#include "masterdata/MoreButton.h"

#include <QComboBox>
#include <QPushButton>

namespace merxa {

void refillSelectLast(QComboBox* box, const QStringList& values)
{
    box->clear();
    box->addItems(values);
    // Selects the last value, or no item (-1) when values is empty.
    box->setCurrentIndex(box->count() - 1);
}

QPushButton* makeMoreButton(const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(objectName);
    b->setFixedWidth(28);
    b->setAutoDefault(false);
    return b;
}

} // namespace merxa
