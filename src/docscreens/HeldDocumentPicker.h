#pragma once
// The held-document pickers "单据选择" (frmOut14 of the till, frmPS14 of
// the delivery screen, frmIn14 of the purchase and frmPFQD of the wholesale
// documents): the held documents of one kind, "选择 Enter" hands the
// chosen number back, "删除 F4" deletes a held document, "关闭 ESC". One
// class; each member is a row of data, and the caller hands over where the
// list comes from and how a held document is deleted.
#include "store/DocumentKinds.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace merxa {

class ListModel;
class ListView;

struct HeldPickerKind {
    QString objectName;
    QList<DocKind> kinds; // the document kinds it serves
    // Where the held headers are (挂单='Y' and 类别=kind) and their lines:
    // the registry's tables of its kinds.
    QString headerTable;
    QString lineTable;
};

namespace HeldPickers {
const QList<HeldPickerKind>& all();
// The picker that serves a document kind; throws std::out_of_range when no
// picker serves it.
const HeldPickerKind& forKind(DocKind kind);
const HeldPickerKind& forKind(const QString& documentKind);
} // namespace HeldPickers

// What the caller's document store offers the picker.
struct HeldSource {
    // The numbers of the held documents of the kind, in the order read.
    std::function<QStringList()> numbers;
    // 删除 F4: asks "确认要删除该单据吗？" and deletes one held document;
    // false when it was not deleted (kept, or the logic said why).
    std::function<bool(const QString& number)> remove;
};

class HeldDocumentPicker : public QDialog {
    Q_OBJECT
public:
    HeldDocumentPicker(const HeldPickerKind& kind, HeldSource source, QWidget* parent = nullptr);

    // The chosen number; empty when the picker was closed without a choice.
    QString sNum() const { return m_sNum; }
    ListView* view() const { return m_view; }

    // 选择: hands back the selected number.
    void choose();
    // 删除: the selected held document, through the source.
    void deleteSelected();

private:
    void fill();

    HeldSource m_source;
    ListModel* m_model;
    ListView* m_view;
    QString m_sNum;
};

} // namespace merxa
