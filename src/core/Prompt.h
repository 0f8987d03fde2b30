#pragma once
// How the logic asks and tells the user. The screens pass a message-box
// implementation; tests pass a scripted one.
#include <QString>

namespace merxa {

class Prompt {
public:
    enum class Answer { Yes, No, Cancel };
    enum class Icon { Information, Warning, Critical, Question };

    virtual ~Prompt() = default;
    // A message with an OK button. The title is "提示" unless given.
    virtual void message(const QString& text, const QString& title = QStringLiteral("提示"),
                         Icon icon = Icon::Information) = 0;
    // Yes / No; true only on Yes.
    virtual bool askYesNo(const QString& text, const QString& title = QStringLiteral("提示")) = 0;
    // Yes / No with No as the default button, for a question whose Yes
    // destroys data: Enter answers No. True only on Yes.
    virtual bool askYesNoDefaultNo(const QString& text, const QString& title = QStringLiteral("提示"))
    {
        return askYesNo(text, title);
    }
    // OK / Cancel; true only on OK.
    virtual bool askOkCancel(const QString& text, const QString& title = QStringLiteral("提示")) = 0;
    // Yes / No / Cancel with the given default.
    virtual Answer askYesNoCancel(const QString& text, const QString& title = QStringLiteral("提示"),
                                  Answer defaultAnswer = Answer::No) = 0;
    // An error that stopped an operation: the text the user reads and the
    // details for whoever looks into it (a database error's statement). By
    // default a critical message titled "Merxa" without the details.
    virtual void error(const QString& text, const QString& details)
    {
        Q_UNUSED(details);
        message(text, QStringLiteral("Merxa"), Icon::Critical);
    }
};

} // namespace merxa
