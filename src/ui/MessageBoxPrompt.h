#pragma once
#include "core/Prompt.h"

class QWidget;

namespace merxa {

// Prompt shown as modal message boxes over a parent window (the active
// window when none is given).
class MessageBoxPrompt : public Prompt {
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void message(const QString& text, const QString& title = QStringLiteral("提示"),
                 Icon icon = Icon::Information) override;
    bool askYesNo(const QString& text, const QString& title = QStringLiteral("提示")) override;
    bool askYesNoDefaultNo(const QString& text, const QString& title = QStringLiteral("提示")) override;
    bool askOkCancel(const QString& text, const QString& title = QStringLiteral("提示")) override;
    Answer askYesNoCancel(const QString& text, const QString& title = QStringLiteral("提示"),
                          Answer defaultAnswer = Answer::No) override;
    // A critical box titled "Merxa" with the details behind its button.
    void error(const QString& text, const QString& details) override;

private:
    QWidget* parentWindow() const;
    QWidget* m_parent;
};

} // namespace merxa
