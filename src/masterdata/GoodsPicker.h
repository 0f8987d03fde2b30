#pragma once
// The goods picker frmGoodSelection ("商品选择"): category tree, goods list,
// query and picture preview. A double-click hands the goods code to the
// calling screen, which handles it as if the code had been typed and Enter
// pressed; the picker stays open for the next pick.
#include <QDialog>

namespace merxa {

class Database;
class GoodsBrowser;
class PictureBox;
class Session;

// What a document screen offers the picker: its code field and its Enter step.
class GoodsPickTarget {
public:
    virtual ~GoodsPickTarget() = default;
    // Puts the code into the screen's goods code field.
    virtual void setGoodsCode(const QString& code) = 0;
    // Runs the screen's Enter step on that field.
    virtual void goodsCodeEntered() = 0;
};

class GoodsPicker : public QDialog {
    Q_OBJECT
public:
    GoodsPicker(Database& db, GoodsPickTarget& target, QWidget* parent = nullptr);

    // Opens the picker modally for a document screen.
    static void pick(Database& db, Session& session, GoodsPickTarget& target, QWidget* parent);

    GoodsBrowser* browser() const { return m_browser; }
    PictureBox* picture() const { return m_picture; }
    // The hand-over of one list line (what a double-click does).
    void pickRow(int row);
    // Shows the picture of one list line.
    void showPicture(int row);

private:
    Database& m_db;
    GoodsPickTarget& m_target;
    GoodsBrowser* m_browser;
    PictureBox* m_picture;
};

} // namespace merxa
