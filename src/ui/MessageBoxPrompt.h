#pragma once
#include "ui/Prompt.h"

class QWidget;

namespace merxa {

// Prompt shown as modal message boxes over a parent window.
class MessageBoxPrompt : public Prompt {
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void message(const QString& text, const QString& title, Icon icon) override;
    bool askYesNo(const QString& text, const QString& title) override;
    bool askOkCancel(const QString& text, const QString& title) override;
    Answer askYesNoCancel(const QString& text, const QString& title, Answer defaultAnswer) override;

private:
    QWidget* m_parent;
};

} // namespace merxa
