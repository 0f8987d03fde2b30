#pragma once
// What the retail till (Panel1_5) and the delivery till (Panel1_34) share
// beyond every document screen (DocumentScreenBase): a widget of a main
// window panel, the large type read from the customer's side, the line list,
// the entry row with the two big totals, and the function-key buttons
// Command<panel>_n in rows. Each till adds its own header and its own keys.
#include "docscreens/DocumentScreenBase.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLayout;

namespace merxa {

class TillScreen : public QWidget, public DocumentScreenBase {
    Q_OBJECT
public:
    ~TillScreen() override;

    // --- What the screen asks of the rest of the program ---
    // After a posting moved stock (the goods list shows stock).
    std::function<void()> stockChanged;

protected:
    // keys: the function-key buttons of the panel with their actions and
    // captions, from the caller's key table. buttons: the buttons themselves
    // by index, made by the main window; the screen lays them out and wires
    // them. Missing ones are made here.
    TillScreen(Database& db, Session& session, Prompt& prompt, DocKind kind, int panel, QList<ScreenButton> keys,
               QMap<int, QPushButton*> buttons, QWidget* parent);

    // A button of the panel (made when the main window did not hand it over).
    QPushButton* takeButton(int index, const QString& caption);
    // The pieces a till lays out; call once each from the subclass's build.
    // The three boxes every till header starts with: 单据号, 操作员, 日期.
    void makeHeaderBoxes(const QString& numberName, const QString& operatorName, const QString& dateName);
    QTableView* makeLineView(const QString& objectName);
    // The row under the lines: "输入商品编号，回车" with the code box, the
    // goods picker button and the two big totals 总数量 and 总金额, large
    // enough to read from the customer's side.
    QHBoxLayout* makeEntryRow(const QString& codeName, const QString& quantityName, const QString& amountName);
    // The function-key buttons in rows of indexes (0: a gap), captioned by
    // the panel's keys.
    QGridLayout* makeKeyGrid(const QList<QList<int>>& rows);
    // The whole till from top to bottom: the header, the lines, an optional
    // line of text, the entry row, the keys.
    void layOut(QLayout* header, QWidget* underLines, QLayout* entry, QLayout* keys);
    // Connects the panel's buttons, the code box and the totals; call after
    // the layout is built.
    void wireShared();
    // Number, operator and date of the document into their boxes.
    void showDocumentHeader();

    int m_panel;
    QList<ScreenButton> m_keys;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_date = nullptr;
};

} // namespace merxa
