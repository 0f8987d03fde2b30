/*
 * Holds the main window's navigation as constant tables, each a function-local static built on its
 * first call and shared for the rest of the run. Menus, menu entries and toolbar buttons refer to
 * one another only by objectName strings, and entries() fills in each entry's work panel from the
 * rights table. The till buttons join the two till panels' action-to-button layouts with the key
 * bindings of the document kinds. tillPanel and keyTarget use that join to turn a document kind
 * and a pressed key into one button. Skins pair the skin menu entries with palette files.
 */
#include "shell/Navigation.h"

#include "store/UserRights.h"
#include "store/Utf8.h"

#include <QPair>
#include <QStringList>
#include <Qt>

namespace merxa::Navigation {

const QList<MenuDef>& menus()
{
    // Submenus name their parent by objectName; a parent of {} hangs the menu directly in the menu
    // bar, as the top-level rows here do.
    static const QList<MenuDef> list{
        {s("mnuSys"), s("系统管理"), {}},
        {s("mnuSysSkin"), s("换肤"), s("mnuSys")},
        {s("mnuBase"), s("档案管理"), {}},
        {s("mnuBaseAttr"), s("基本属性"), s("mnuBase")},
        {s("mnuSale"), s("销售管理"), {}},
        {s("mnuKC"), s("库存管理"), {}},
        {s("mnuFin"), s("财务管理"), {}},
        {s("mnuRep"), s("报表管理"), {}},
        {s("mnuJC"), s("决策管理"), {}},
        {s("mnuTool"), s("实用工具"), {}},
        {s("mnuHelp"), s("帮助"), {}},
    };
    // The reference stays valid for the whole program, because the list is a function-local static
    // built once.
    return list;
}

const QList<MenuEntry>& entries()
{
    // The panel an entry brings to the front is that of its right (UserRights).
    static const QList<MenuEntry> list = [] {
        // Designated initializers must follow MenuEntry's member order; panel is left out here, so
        // it starts at 0 and is filled in by the loop below.
        QList<MenuEntry> l{
            {.objectName = s("mnuSysInfo"), .caption = s("系统信息"), .menu = s("mnuSys")},

            {.objectName = s("mnuSkinRed"), .caption = s("中国红"), .menu = s("mnuSysSkin")},
            {.objectName = s("mnuSkinWhite"), .caption = s("江月白"), .menu = s("mnuSysSkin")},
            {.objectName = s("mnuSkinWood"), .caption = s("花梨黄"), .menu = s("mnuSysSkin")},
            {.objectName = s("mnuSkinBlue"), .caption = s("宝石蓝"), .menu = s("mnuSysSkin")},
            {.objectName = s("mnuSkinFrost"), .caption = s("小磨砂"), .menu = s("mnuSysSkin")},

            {.objectName = s("mnuSysUser"), .caption = s("用户管理"), .menu = s("mnuSys"), .separatorBefore = true},
            {.objectName = s("mnuSysPass"), .caption = s("更改密码"), .menu = s("mnuSys")},
            {.objectName = s("mnuSysInit"), .caption = s("数据库初始化"), .menu = s("mnuSys"), .separatorBefore = true},
            {.objectName = s("mnuSysBak"), .caption = s("数据备份"), .menu = s("mnuSys")},
            {.objectName = s("mnuSysRestore"), .caption = s("数据恢复"), .menu = s("mnuSys")},
            {.objectName = s("mnuSysLog"), .caption = s("操作日志"), .menu = s("mnuSys")},
            {.objectName = s("mnuSysSP"), .caption = s("锁屏"), .menu = s("mnuSys"), .separatorBefore = true},
            {.objectName = s("mnuSysExit"), .caption = s("退出"), .menu = s("mnuSys")},

            {.objectName = s("mnuGoodBrand"), .caption = s("商品品牌"), .menu = s("mnuBaseAttr")},
            {.objectName = s("S61"), .caption = s("商品类别"), .menu = s("mnuBaseAttr")},
            {.objectName = s("S62"), .caption = s("商品单位"), .menu = s("mnuBaseAttr")},
            {.objectName = s("mnuBaseHYType"), .caption = s("会员类型"), .menu = s("mnuBaseAttr")},

            {.objectName = s("S63"), .caption = s("商品信息"), .menu = s("mnuBase"), .separatorBefore = true},
            {.objectName = s("S65"), .caption = s("供应商信息"), .menu = s("mnuBase")},
            {.objectName = s("S66"), .caption = s("客户信息"), .menu = s("mnuBase")},
            {.objectName = s("S67"), .caption = s("员工信息"), .menu = s("mnuBase")},
            {.objectName = s("mnuHuiYuan"), .caption = s("会员信息"), .menu = s("mnuBase")},

            {.objectName = s("S11"), .caption = s("前台零售"), .menu = s("mnuSale"),
             .kind = s("零售"), .panelCaption = s("前台零售")},
            {.objectName = s("S13"), .caption = s("零售退货"), .menu = s("mnuSale"),
             .kind = s("零售退货"), .panelCaption = s("零售退货")},
            {.objectName = s("mnuSaleSong"), .caption = s("配送销售"), .menu = s("mnuSale"), .kind = s("配送")},
            {.objectName = s("mnuPFSale"), .caption = s("批发销售"), .menu = s("mnuSale"),
             .kind = s("批发销售"), .panelCaption = s("批发销售"), .separatorBefore = true},
            {.objectName = s("mnuPFTuiHuo"), .caption = s("批发退货"), .menu = s("mnuSale"),
             .kind = s("批发退货"), .panelCaption = s("批发退货")},
            {.objectName = s("S12"), .caption = s("商品零售单据"), .menu = s("mnuSale"),
             .kind = s("零售"), .separatorBefore = true},
            {.objectName = s("S14"), .caption = s("零售退货单据"), .menu = s("mnuSale"),
             .kind = s("零售退货"), .panelCaption = s("零售退货")},
            {.objectName = s("mnuSalePSTJ"), .caption = s("配送销售单据"), .menu = s("mnuSale")},
            {.objectName = s("mnuSaleToday"), .caption = s("单日销售统计"), .menu = s("mnuSale"), .separatorBefore = true},

            {.objectName = s("S21"), .caption = s("采购入库"), .menu = s("mnuKC"),
             .kind = s("采购入库"), .panelCaption = s("采购入库")},
            {.objectName = s("S23"), .caption = s("入库退货"), .menu = s("mnuKC"),
             .kind = s("入库退货"), .panelCaption = s("入库退货")},
            {.objectName = s("S33"), .caption = s("商品报废"), .menu = s("mnuKC"),
             .kind = s("报废"), .separatorBefore = true},
            {.objectName = s("S35"), .caption = s("商品盘点"), .menu = s("mnuKC")},
            {.objectName = s("mnuKCLimit"), .caption = s("库存上下限报警"), .menu = s("mnuKC"), .separatorBefore = true},
            {.objectName = s("mnuKCYXQ"), .caption = s("商品有效期报警"), .menu = s("mnuKC")},
            {.objectName = s("S37"), .caption = s("库存商品明细"), .menu = s("mnuKC"), .separatorBefore = true},

            {.objectName = s("mnuFinDebt"), .caption = s("当前应收款查询"), .menu = s("mnuFin")},
            {.objectName = s("mnuFinFuKuan"), .caption = s("当前应付款查询"), .menu = s("mnuFin")},
            {.objectName = s("mnuFinProvPay"), .caption = s("供应商付款管理"), .menu = s("mnuFin"), .separatorBefore = true},
            {.objectName = s("mnuFinCustPay"), .caption = s("客户收款管理"), .menu = s("mnuFin")},
            {.objectName = s("mnuFinGZ"), .caption = s("员工工资管理"), .menu = s("mnuFin"), .separatorBefore = true},

            {.objectName = s("mnuRepCaiGou"), .caption = s("采购进货报表"), .menu = s("mnuRep")},
            {.objectName = s("mnuRepCaiGouTuiHuo"), .caption = s("采购退货报表"), .menu = s("mnuRep")},
            {.objectName = s("mnuSaleRep"), .caption = s("零售报表"), .menu = s("mnuRep"), .separatorBefore = true},
            {.objectName = s("mnuRepSaleTH"), .caption = s("零售退货报表"), .menu = s("mnuRep")},
            {.objectName = s("mnuRepPSXS"), .caption = s("配送销售报表"), .menu = s("mnuRep")},
            {.objectName = s("mnuRepPFXS"), .caption = s("批发销售报表"), .menu = s("mnuRep"), .separatorBefore = true},
            {.objectName = s("mnuRepPFTH"), .caption = s("批发退货报表"), .menu = s("mnuRep")},
            {.objectName = s("mnuRepKCBF"), .caption = s("库存报废报表"), .menu = s("mnuRep"), .separatorBefore = true},
            {.objectName = s("mnuRepKCPD"), .caption = s("库存盘点报表"), .menu = s("mnuRep")},
            {.objectName = s("mnuRepShift"), .caption = s("交班报表"), .menu = s("mnuRep"), .separatorBefore = true},

            {.objectName = s("mnuSalePH"), .caption = s("销售统计"), .menu = s("mnuJC")},
            {.objectName = s("S52"), .caption = s("利润统计"), .menu = s("mnuJC")},

            {.objectName = s("mnuToolCom"), .caption = s("计算器"), .menu = s("mnuTool")},
            {.objectName = s("mnuToolPic"), .caption = s("淘宝图片编辑器"), .menu = s("mnuTool")},
            {.objectName = s("mnuToolWeiXin"), .caption = s("微信网站DIY"), .menu = s("mnuTool"),
             .separatorBefore = true},

            {.objectName = s("mnuHelpContent"), .caption = s("内容..."), .menu = s("mnuHelp")},
            {.objectName = s("mnuHelpWeb"), .caption = s("网站"), .menu = s("mnuHelp")},
            {.objectName = s("mnuHelpAbout"), .caption = s("关于..."), .menu = s("mnuHelp"), .separatorBefore = true},
        };
        // Runs once, after the whole list exists. An entry whose objectName has no row in
        // UserRights keeps panel 0 and brings no panel to the front.
        for (MenuEntry& e : l)
            if (const RightDef* r = UserRights::byMenu(e.objectName))
                e.panel = r->panel;
        return l;
    }();
    return list;
}

// Looks up the entry by a linear scan of entries(). On duplicate names the first match wins. The
// pointer points into the static list, so it never dangles, and it is nullptr when no entry has
// that name.
const MenuEntry* entry(const QString& objectName)
{
    for (const MenuEntry& e : entries())
        if (e.objectName == objectName)
            return &e;
    return nullptr;
}

const QList<PanelDef>& panels()
{
    using namespace Panels;
    // Maps a Panels number to the title its panel shows; the order of the rows carries no meaning
    // for the lookups below.
    static const QList<PanelDef> list{
        {Goods, s("商品信息")},
        {Members, s("会员管理")},
        {PurchaseHistory, s("采购入库")},
        {PurchaseReturnHistory, s("采购退货")},
        {Till, s("前台销售")},
        {DeliveryHistory, s("配送销售统计")},
        {ScrapHistory, s("商品报废")},
        {StocktakeHistory, s("库存盘点")},
        {StockList, s("库存统计")},
        {Profit, s("利润统计")},
        {PurchaseReport, s("采购进货报表")},
        {PurchaseReturnReport, s("采购退货报表")},
        {RetailReport, s("零售报表")},
        {RetailReturnReport, s("零售退货报表")},
        {Suppliers, s("供应商管理")},
        {Customers, s("客户管理")},
        {Employees, s("员工管理")},
        {RetailHistory, s("零售单据")},
        {RetailReturnHistory, s("销售退货单据")},
        {WholesaleHistory, s("批发销售")},
        {WholesaleReturnHistory, s("批发退货")},
        {Users, s("用户管理")},
        {WholesaleReport, s("批发销售报表")},
        {PaymentHistory, s("供应商付款管理")},
        {ReceiptHistory, s("客户收款管理")},
        {WholesaleReturnReport, s("批发退货报表")},
        {StockLimits, s("库存上下限报警")},
        {Expiry, s("库存有效期报警")},
        {DeliveryTill, s("配送销售")},
        {Receivables, s("当前应收款查询")},
        {Payables, s("当前应付款查询")},
        {StocktakeReport, s("库存盘点报表")},
        {ScrapReport, s("库存报废报表")},
        {DeliveryReport, s("配送销售报表")},
        {SalesStatistics, s("销售统计")},
        {DaySales, s("单日销售统计")},
        {Wages, s("员工工资管理")},
        {AuditLog, s("操作日志")},
    };
    return list;
}

// Looks up the title by a linear scan, taking the first match. It returns an empty string for a
// number no row has, including 0, the "no panel" value of MenuEntry.
QString panelTitle(int number)
{
    for (const PanelDef& p : panels())
        if (p.number == number)
            return p.title;
    return {};
}

const QList<ToolButtonDef>& toolbar()
{
    // Only toolbar indices 2–7, 9, 10, 12–14, 16–18, 20, 21, 23 and 24 hold buttons; the gaps at
    // 1, 8, 11, 15, 19 and 22 are the separators. Each button runs the entry named in its third
    // field, so that name must match an objectName in entries().
    static const QList<ToolButtonDef> list{
        {2, s("商品信息"), s("S63")},       {4, s("前台零售"), s("S11")},       {5, s("零售退货"), s("S13")},
        {6, s("批发销售"), s("mnuPFSale")}, {7, s("批发退货"), s("mnuPFTuiHuo")}, {9, s("采购入库"), s("S21")},
        {10, s("采购退货"), s("S23")},      {12, s("报废"), s("S33")},          {13, s("盘点"), s("S35")},
        {14, s("明细"), s("S37")},          {16, s("付款管理"), s("mnuFinProvPay")},
        {17, s("收款管理"), s("mnuFinCustPay")}, {18, s("工资管理"), s("mnuFinGZ")},
        {20, s("销售统计"), s("mnuSalePH")}, {21, s("利润统计"), s("S52")},
        {23, s("系统信息"), s("mnuSysInfo")}, {24, s("帮助"), s("mnuHelpContent")},
    };
    return list;
}

namespace {
// The till panels, the kinds of which screen each serves, and the button of each action.
struct TillPanel {
    // Panels number of the till panel.
    int panel;
    // Every document kind whose screen equals this one is served by this panel.
    DocScreen screen;
    // Each pair is an action and the index of the button that runs it. The two panels share
    // indices 2–10 and 12 but differ at 11, and only the delivery till has 13.
    QList<QPair<DocAction, int>> buttons;
};

const QList<TillPanel>& tillPanels()
{
    using A = DocAction;
    static const QList<TillPanel> list{
        {Panels::Till, DocScreen::Till,
         {{A::Save, 2}, {A::WholeDiscount, 3}, {A::ChangeQuantity, 4}, {A::ChangeUnitPrice, 5},
          {A::ChangeDiscount, 6}, {A::DeleteLine, 7}, {A::ClearLines, 8}, {A::Hold, 9}, {A::Retrieve, 10},
          {A::OpenDrawer, 11}, {A::ChangeListPrice, 12}}},
        {Panels::DeliveryTill, DocScreen::DeliveryTill,
         {{A::Save, 2}, {A::WholeDiscount, 3}, {A::ChangeQuantity, 4}, {A::ChangeUnitPrice, 5},
          {A::ChangeDiscount, 6}, {A::DeleteLine, 7}, {A::ClearLines, 8}, {A::Hold, 9}, {A::Retrieve, 10},
          {A::PrintNote, 11}, {A::ChangeListPrice, 12}, {A::CancelDeal, 13}}},
    };
    return list;
}

// The first kind a till panel serves: its keys are those of every kind it serves.
const DocumentKindDef* firstKind(const TillPanel& p)
{
    // Scans in DocumentKinds::all() order. It returns nullptr when no kind uses the panel's
    // screen, and then the panel gets no buttons.
    for (const DocumentKindDef& k : DocumentKinds::all())
        if (k.screen == p.screen)
            return &k;
    return nullptr;
}
} // namespace

const QList<TillButton>& tillButtons()
{
    // Built once. Each panel takes its captions and keys from its first kind's bindings. For
    // example, the Till panel's {Save, 2} becomes TillButton{Panels::Till, 2, caption, key, Save}
    // only if that kind binds Save; actions the kind does not bind produce no button.
    static const QList<TillButton> list = [] {
        QList<TillButton> out;
        for (const TillPanel& p : tillPanels()) {
            const DocumentKindDef* kind = firstKind(p);
            for (const auto& [action, index] : p.buttons)
                if (const KeyBinding* b = kind ? DocumentKinds::binding(*kind, action) : nullptr)
                    out << TillButton{p.panel, index, b->caption, b->key, action};
        }
        return out;
    }();
    return list;
}

int tillPanel(const QString& documentKind)
{
    // Returns 0 for a kind name DocumentKinds does not know, and for a kind whose screen matches
    // neither till panel.
    if (const DocumentKindDef* k = DocumentKinds::byName(documentKind))
        for (const TillPanel& p : tillPanels())
            if (p.screen == k->screen)
                return p.panel;
    return 0;
}

std::optional<TillButton> keyTarget(const QString& documentKind, int key)
{
    // The panel and the action are resolved independently; both must succeed.
    const int panel = tillPanel(documentKind);
    const DocAction action = DocumentKinds::actionForKey(documentKind, key);
    // If the kind has no till, or the key maps to no action, nothing is pressed.
    if (!panel || action == DocAction::None)
        return std::nullopt;
    // The button found carries the caption and key of the panel's first kind, not necessarily
    // those of documentKind itself. The header comment on firstKind says these are the same for
    // every kind the panel serves.
    for (const TillButton& b : tillButtons())
        if (b.panel == panel && b.action == action)
            return b;
    return std::nullopt;
}

const QList<SkinDef>& skins()
{
    // Each objectName equals that of a skin entry under mnuSysSkin in entries(), and the caption
    // repeats that entry's caption. File names are relative to the skin folder.
    static const QList<SkinDef> list{
        {s("mnuSkinRed"), s("中国红"), s("XinChunDaJie.palette")},
        {s("mnuSkinWhite"), s("江月白"), s("BaiSeJianYue.palette")},
        {s("mnuSkinWood"), s("花梨黄"), s("FuGuMuWen.palette")},
        {s("mnuSkinBlue"), s("宝石蓝"), s("LanSeBaoShi.palette")},
        {s("mnuSkinFrost"), s("小磨砂"), s("aero.palette")},
    };
    return list;
}

} // namespace merxa::Navigation
