/*
 * Implements the Prompt calls as modal QMessageBox dialogs. Each call builds one box with its
 * icon, title, text and standard buttons over parentWindow(), relabels those buttons through
 * chinese(), runs exec() and turns the clicked standard button into the call's result. No state is
 * kept between calls besides the parent given at construction.
 */
#include "ui/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace merxa {

namespace {
// Any icon value other than Warning, Critical or Question falls back to Information.
QMessageBox::Icon boxIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Critical: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// Buttons labelled in Chinese whatever the system language is.
void chinese(QMessageBox& box)
{
    // Each entry pairs a standard button with its label; the "&" makes the letter after it an Alt
    // shortcut.
    const struct { QMessageBox::StandardButton b; const char* text; } labels[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是(&Y)"},
        {QMessageBox::No, "否(&N)"},
    };
    // button() gives null for a standard button the box does not have, so only the buttons already
    // added are relabelled; this is why every caller calls chinese() after the constructor has set
    // the buttons.
    for (const auto& l : labels)
        if (QAbstractButton* b = box.button(l.b))
            b->setText(QString::fromUtf8(l.text));
}
} // namespace

QWidget* MessageBoxPrompt::parentWindow() const
{
    // The program's one prompt shows over whichever window is in front.
    return m_parent ? m_parent : QApplication::activeWindow();
}

void MessageBoxPrompt::message(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parentWindow());
    chinese(box);
    box.exec();
}

void MessageBoxPrompt::error(const QString& text, const QString& details)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Merxa"), text, QMessageBox::Ok, parentWindow());
    box.setDetailedText(details);
    chinese(box);
    box.exec();
}

bool MessageBoxPrompt::askYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    chinese(box);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxPrompt::askYesNoDefaultNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    // Both Enter and Escape answer No, so a stray keystroke never confirms.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    chinese(box);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxPrompt::askOkCancel(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, parentWindow());
    chinese(box);
    return box.exec() == QMessageBox::Ok;
}

Prompt::Answer MessageBoxPrompt::askYesNoCancel(const QString& text, const QString& title, Answer defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parentWindow());
    // Enter presses the button matching defaultAnswer; any value other than Yes or No makes Cancel
    // the default.
    box.setDefaultButton(defaultAnswer == Answer::Yes  ? QMessageBox::Yes
                         : defaultAnswer == Answer::No ? QMessageBox::No
                                                       : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    chinese(box);
    // Escape and any result besides Yes or No come back as Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

} // namespace merxa
