/*
 * Builds the RecordScreen of each master-data list and opens its panel, window or record form.
 * Work panels come from workPanelScreen, and the brand and unit windows from attributeWindow. All
 * screens are cached in one static list indexed by MasterList. The open functions pair each screen
 * with its RecordKind from masterList and with the system list outputs.
 */
#include "masterdata/MasterListScreens.h"

#include "output/ListOutput.h"
#include "ui/FileDialogChooser.h"
#include "ui/RecordForm.h"
#include "ui/RecordPanel.h"

namespace merxa {

namespace {

RecordScreen attributeWindow(const char* window, const char* caption, int list, const char* prefix, const char* form,
                             const char* formCaption)
{
    RecordScreen s;
    s.objectName = QString::fromUtf8(window);
    s.caption = QString::fromUtf8(caption);
    s.windowSize = QSize(420, 400);
    s.listName = QStringLiteral("ListView1_%1").arg(list);
    const QString p = QString::fromUtf8(prefix);
    // Button names are the prefix plus a digit: "Command13_" gives Command13_1 to Command13_3,
    // plus cmdExit.
    s.buttons = {{p + u'1', QStringLiteral("添加"), RecordAction::Add},
                 {p + u'2', QStringLiteral("修改"), RecordAction::Modify},
                 {p + u'3', QStringLiteral("删除"), RecordAction::Delete},
                 {QStringLiteral("cmdExit"), QStringLiteral("退出"), RecordAction::Close}};
    // In these windows, activating a row does not open the modify form.
    s.activateModifies = false;
    s.formMinimumWidth = 300;
    s.formName = QString::fromUtf8(form);
    s.formCaption = QString::fromUtf8(formCaption);
    return s;
}

} // namespace

RecordScreen workPanelScreen(int panel, int list, int combo, int text, const char* form, const char* caption)
{
    RecordScreen s = queryListScreen(QStringLiteral("PartnerPanel%1").arg(panel),
                                     QStringLiteral("ListView1_%1").arg(list), QStringLiteral("Combo1_%1").arg(combo),
                                     QStringLiteral("Text1_%1").arg(text));
    setPanelButtons(s, panel);
    s.formName = QString::fromUtf8(form);
    s.formCaption = QString::fromUtf8(caption);
    return s;
}

const RecordScreen& masterListScreen(MasterList list)
{
    // Built once on first use; the order must match MasterList: Suppliers, Customers, Employees,
    // Brands, Units.
    static const QList<RecordScreen> screens = [] {
        RecordScreen customers = workPanelScreen(18, 23, 33, 21, "frmCustomer1", "客户信息");
        // Only the customers screen treats 备注 as a memo field.
        customers.memoFields = {QStringLiteral("备注")};
        return QList<RecordScreen>{
            workPanelScreen(17, 22, 32, 20, "frmProvider1", "供应商信息"),
            customers,
            workPanelScreen(19, 24, 34, 22, "frmOperation1", "员工信息"),
            attributeWindow("frmGoodsPinPai", "商品品牌", 18, "Command13_", "frmBrand", "商品品牌信息"),
            attributeWindow("frmGoodsBaseUnit", "商品单位", 36, "Command27_", "frmUnit1", "基本单位信息"),
        };
    }();
    return screens.at(int(list));
}

ListOutputs systemListOutputs(Database& db, Prompt& prompt)
{
    // The outputs capture prompt and db by reference, so both must outlive any panel or window
    // holding them.
    return {[&prompt](QWidget* parent, ListView* view) {
                FileDialogChooser files(parent);
                exportListInteractive(parent, prompt, files, view);
            },
            [&db, &prompt](QWidget*, ListView* view, const QString& title) {
                printListInteractive(prompt, db, view, title);
            }};
}

RecordPanel* makeMasterListPanel(MasterList list, Database& db, Prompt& prompt, QWidget* parent)
{
    return new RecordPanel(masterList(list), masterListScreen(list), db, prompt, systemListOutputs(db, prompt), parent);
}

void openMasterListWindow(MasterList list, Database& db, Prompt& prompt, QWidget* parent)
{
    RecordWindow w(masterList(list), masterListScreen(list), db, prompt, systemListOutputs(db, prompt), parent);
    w.exec();
}

bool addMasterRecord(MasterList list, Database& db, Prompt& prompt, QWidget* parent)
{
    RecordForm form(masterList(list), masterListScreen(list), db, prompt, RecordForm::Mode::Add, {}, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace merxa
