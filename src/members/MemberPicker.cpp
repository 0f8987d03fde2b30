/*
 * A modal picker over the member list: the same query list as the members panel with no edit
 * buttons, where activating a row returns that member's card number. pick() builds, loads and runs
 * it, then returns chosenCard().
 */
#include "members/MemberPicker.h"

#include "core/ListModel.h"
#include "members/Members.h"
#include "ui/ListView.h"
#include "ui/RecordPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace merxa {

namespace {

// The picker: the same list and query, no buttons; a double-click picks.
const RecordScreen& pickerScreen()
{
    static const RecordScreen s = [] {
        RecordScreen s = queryListScreen(QStringLiteral("MemberList"), QStringLiteral("ListView1"),
                                         QStringLiteral("Combo1"), QStringLiteral("Text1"));
        s.queryButton = QStringLiteral("Command1");
        // Activating a row does not open the edit form, which leaves activation to the pickRow
        // connection below.
        s.activateModifies = false;
        return s;
    }();
    return s;
}

} // namespace

MemberPicker::MemberPicker(Database& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHYInfo"));
    setWindowTitle(QStringLiteral("会员信息"));
    m_list = new RecordPanel(members::kind(), pickerScreen(), db, prompt, {}, this);
    auto* note = new QLabel(QStringLiteral("在列表中找到并双击会员信息行，选择该会员。"), this);
    note->setObjectName(QStringLiteral("Label1"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addWidget(note);
    resize(1100, 520);

    connect(m_list->listView(), &ListView::rowActivated, this, &MemberPicker::pickRow);
    m_list->load();
    // Focus goes to the query text box, found by its name, if it exists.
    if (auto* text = m_list->findChild<QLineEdit*>(pickerScreen().textName))
        text->setFocus();
}

void MemberPicker::pickRow(int row)
{
    ListModel* m = m_list->listView()->listModel();
    // A row outside the list rejects the dialog; otherwise the trimmed card is kept and the dialog
    // accepted.
    if (row >= 0 && row < m->rowCount()) {
        m_card = m->cell(row, members::ColCard).trimmed();
        accept();
    } else {
        reject();
    }
}

QString MemberPicker::pick(Database& db, Prompt& prompt, QWidget* parent)
{
    MemberPicker p(db, prompt, parent);
    // m_card is set only when a row is picked; pick returns chosenCard() either way.
    p.exec();
    return p.chosenCard();
}

} // namespace merxa
