#pragma once
// The query row of a list panel: its buttons, and the 打印 / Excel 输出
// buttons hung on the system's list outputs.
#include "ui/RecordScreen.h"

#include <QBoxLayout>
#include <QPushButton>

namespace merxa {

// A button of the row: named, captioned, never taking Enter from the text box.
inline QPushButton* addRowButton(QBoxLayout* row, QWidget* owner, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// 打印 prints the list under the title; Excel 输出 exports it.
inline void connectListOutputs(QWidget* owner, const ListOutputs& outputs, ListView* view, QPushButton* print,
                               QPushButton* exportList, const QString& title)
{
    QObject::connect(print, &QPushButton::clicked, owner, [owner, outputs, view, title] {
        if (outputs.printList)
            outputs.printList(owner, view, title);
    });
    QObject::connect(exportList, &QPushButton::clicked, owner, [owner, outputs, view] {
        if (outputs.exportList)
            outputs.exportList(owner, view);
    });
}

} // namespace merxa
