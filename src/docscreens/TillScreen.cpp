/*
 * Builds the parts every till screen shares and stacks them into one vertical layout: the document
 * header boxes, the line table, the entry row with the code box and two large totals, and a grid
 * of numbered function-key buttons. A subclass calls the make functions and then layOut and
 * wireShared. makeLineView and makeEntryRow must run before layOut, which places m_view and makes
 * m_code the focus proxy. makeHeaderBoxes must run before showDocumentHeader, which writes into
 * the boxes it creates. Every panel button goes through takeButton, which names it
 * Command<panel>_<index>.
 */
#include "docscreens/TillScreen.h"

#include "docscreens/LineTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace merxa {

// QWidget is the first base in the class declaration, so it is fully built before
// DocumentScreenBase receives *this. The screen's definition comes from the DocumentScreens entry
// for kind.
TillScreen::TillScreen(Database& db, Session& session, Prompt& prompt, DocKind kind, int panel,
                       QList<ScreenButton> keys, QMap<int, QPushButton*> buttons, QWidget* parent)
    : QWidget(parent)
    , DocumentScreenBase(*this, db, session, prompt, DocumentScreens::forKind(kind), std::move(buttons))
    , m_panel(panel)
    , m_keys(std::move(keys))
{
    // The widget's object name is taken from the definition chosen for kind, so each document kind
    // names its screen the same way.
    setObjectName(def().objectName);
}

TillScreen::~TillScreen() = default;

// Builds the name from the panel and the index: panel 5, index 3 gives "Command5_3". The base
// returns the button handed over under that index, or makes one with that name and caption.
QPushButton* TillScreen::takeButton(int index, const QString& caption)
{
    return DocumentScreenBase::takeButton(index, caption, QStringLiteral("Command%1_%2").arg(m_panel).arg(index));
}

// Creates the three read-only header boxes. This must run before showDocumentHeader, which
// dereferences all three pointers.
void TillScreen::makeHeaderBoxes(const QString& numberName, const QString& operatorName, const QString& dateName)
{
    m_number = readOnlyBox(this, numberName);
    m_operator = readOnlyBox(this, operatorName);
    m_date = readOnlyBox(this, dateName);
}

void TillScreen::showDocumentHeader()
{
    // Only a changed text is set: the caret stays where it is.
    const Document& doc = document();
    // Pairs each header box with its document field, so the three boxes are refreshed in one loop.
    for (const auto& [box, text] : {std::pair{m_number, doc.number()}, std::pair{m_operator, doc.operatorName()},
                                    std::pair{m_date, doc.date()}})
        if (box->text() != text)
            box->setText(text);
}

QTableView* TillScreen::makeLineView(const QString& objectName)
{
    m_view = new QTableView(this);
    m_view->setObjectName(objectName);
    m_view->setFont(scaledFont(1.15, false)); // before the set-up: the row height follows the font
    // Each column of the line model is paired with the width passed to linetable::setUp, in the
    // order listed here.
    linetable::setUp(m_view, document().lines(),
                     {
                         {DocumentLineModel::Code, 130},    {DocumentLineModel::Name, 220},
                         {DocumentLineModel::Category, 90}, {DocumentLineModel::Spec, 80},
                         {DocumentLineModel::Unit, 50},     {DocumentLineModel::Brand, 80},
                         {DocumentLineModel::Picture, 0},   {DocumentLineModel::Quantity, 80},
                         {DocumentLineModel::ListPrice, 85}, {DocumentLineModel::Discount, 60},
                         {DocumentLineModel::UnitPrice, 85}, {DocumentLineModel::Amount, 100},
                     });
    return m_view;
}

QHBoxLayout* TillScreen::makeEntryRow(const QString& codeName, const QString& quantityName,
                                      const QString& amountName)
{
    m_code = new QLineEdit(this);
    m_code->setObjectName(codeName);
    // The code box accepts at most 60 characters.
    m_code->setMaxLength(60);
    m_code->setFont(scaledFont(1.6, true));
    m_code->setMinimumWidth(240);
    // The label is built with m_code as its partner, and the code box is named after it as "Label"
    // plus codeName.
    QLabel* codeLabel = fieldLabel(this, QStringLiteral("输入商品编号，回车"), m_code);
    codeLabel->setObjectName(QStringLiteral("Label") + codeName);
    codeLabel->setFont(scaledFont(1.2, true));

    const QFont totalFont = scaledFont(2.4, true);
    const QFont totalLabelFont = scaledFont(1.5, true);
    // Both total boxes share the same large font, right alignment and minimum width. The width is
    // the advance of "0000000.00" (seven digits and two decimals) in that font, plus 24.
    auto total = [&](const QString& name) {
        QLineEdit* box = readOnlyBox(this, name);
        box->setFont(totalFont);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(QFontMetrics(totalFont).horizontalAdvance(QStringLiteral("0000000.00")) + 24);
        // Dark red on white in every skin.
        box->setStyleSheet(QStringLiteral("QLineEdit { color: #b00000; background: #ffffff; }"));
        return box;
    };
    m_qtys = total(quantityName);
    m_moneys = total(amountName);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    entry->addWidget(codeLabel);
    entry->addWidget(m_code, 2);
    // Index 1 is the goods-picker button. wireShared takes the same index again when it connects
    // the buttons.
    entry->addWidget(takeButton(1, QStringLiteral("选择商品")));
    entry->addSpacing(16);
    // Each total gets a large label followed by its box. The amount box stretches twice as much as
    // the quantity box (2 against 1), and the code box also has stretch 2.
    for (const auto& [text, box, stretch] : {std::tuple{QStringLiteral("总数量："), m_qtys, 1},
                                             std::tuple{QStringLiteral("总金额："), m_moneys, 2}}) {
        QLabel* l = fieldLabel(this, text, box);
        l->setFont(totalLabelFont);
        entry->addWidget(l);
        entry->addWidget(box, stretch);
    }
    return entry;
}

// The line table gets all the spare height (stretch 1). underLines is optional, and a null pointer
// adds nothing. m_view and m_code must already exist.
void TillScreen::layOut(QLayout* header, QWidget* underLines, QLayout* entry, QLayout* keys)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(8);
    lay->addLayout(header);
    lay->addWidget(m_view, 1);
    if (underLines)
        lay->addWidget(underLines);
    lay->addLayout(entry);
    lay->addLayout(keys);
    // Giving the screen focus puts the caret in the code box, ready for the next goods code.
    setFocusProxy(m_code);
}

// Row r, column c of the grid holds the button whose index is rows[r][c].
QGridLayout* TillScreen::makeKeyGrid(const QList<QList<int>>& rows)
{
    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const QFont keyFont = scaledFont(1.15, true);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const int index = rows[r][c];
            // A 0 leaves that cell empty, so the keys on either side keep their columns.
            if (!index)
                continue;
            QString caption;
            // The caption comes from the panel's key with this index. If several keys match, the
            // last one wins; if none match, the caption stays empty.
            for (const ScreenButton& k : m_keys)
                if (k.index == index)
                    caption = k.caption;
            QPushButton* b = takeButton(index, caption);
            b->setFont(keyFont);
            // The key height follows the font: the font's line height plus 18 pixels. The fixed
            // vertical policy keeps every row at that height, while the width expands to fill the
            // column.
            b->setMinimumHeight(QFontMetrics(keyFont).height() + 18);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            keys->addWidget(b, r, c);
        }
    return keys;
}

// Takes the button of every key and the picker button, including any that no grid placed, before
// wireButtons connects them. Call it only after the layout is built.
void TillScreen::wireShared()
{
    for (const ScreenButton& k : m_keys)
        takeButton(k.index, k.caption);
    takeButton(1, QStringLiteral("选择商品"));
    wireButtons(m_keys, 1);
}

} // namespace merxa
