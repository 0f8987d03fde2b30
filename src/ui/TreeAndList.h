#pragma once
// The layout of the panels that list goods beside the category tree: the
// tree on the left, the query row over the list on the right, split 200:800.
#include <QLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

namespace merxa {

inline void layOutTreeAndList(QWidget* owner, QWidget* tree, QLayout* queryRow, QWidget* list)
{
    auto* right = new QWidget(owner);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addLayout(queryRow);
    rv->addWidget(list, 1);
    auto* split = new QSplitter(owner);
    split->addWidget(tree);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    auto* lay = new QVBoxLayout(owner);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(split);
}

} // namespace merxa
