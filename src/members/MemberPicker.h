#pragma once
// The member picker frmHYInfo: the member list with its query; the till
// takes the member double-clicked.
#include <QDialog>

namespace merxa {

class Database;
class Prompt;
class RecordPanel;

// frmHYInfo "会员信息": find a member and double-click its line.
class MemberPicker : public QDialog {
    Q_OBJECT
public:
    MemberPicker(Database& db, Prompt& prompt, QWidget* parent = nullptr);

    // The till's member button: opens the picker modally and returns the
    // card number (trimmed) of the member double-clicked, empty when the
    // picker was closed without a choice.
    static QString pick(Database& db, Prompt& prompt, QWidget* parent);

    RecordPanel* list() const { return m_list; }
    QString chosenCard() const { return m_card; }
    // A double-click on a line: keeps its card and closes; with no line
    // selected it just closes.
    void pickRow(int row);

private:
    RecordPanel* m_list;
    QString m_card;
};

} // namespace merxa
