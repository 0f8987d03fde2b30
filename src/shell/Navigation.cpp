#include "shell/Navigation.h"

#include "store/Utf8.h"

#include <QPair>
#include <QStringList>
#include <Qt>

namespace merxa::Navigation {

const QList<MenuDef>& menus()
{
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
    return list;
}

const QList<MenuEntry>& entries()
{
    // objectName, caption, menu, panel, kind, panel caption, separator before
    static const QList<MenuEntry> list{
        {s("mnuSysInfo"), s("系统信息"), s("mnuSys")},
        {s("mnuSkinRed"), s("中国红"), s("mnuSysSkin")},
        {s("mnuSkinWhite"), s("江月白"), s("mnuSysSkin")},
        {s("mnuSkinWood"), s("花梨黄"), s("mnuSysSkin")},
        {s("mnuSkinBlue"), s("宝石蓝"), s("mnuSysSkin")},
        {s("mnuSkinFrost"), s("小磨砂"), s("mnuSysSkin")},
        {s("mnuSysUser"), s("用户管理"), s("mnuSys"), 25, {}, {}, true},
        {s("mnuSysPass"), s("更改密码"), s("mnuSys")},
        {s("mnuSysInit"), s("数据库初始化"), s("mnuSys"), 0, {}, {}, true},
        {s("mnuSysBak"), s("数据备份"), s("mnuSys")},
        {s("mnuSysRestore"), s("数据恢复"), s("mnuSys")},
        {s("mnuSysSP"), s("锁屏"), s("mnuSys"), 0, {}, {}, true},
        {s("mnuSysExit"), s("退出"), s("mnuSys")},

        {s("mnuGoodBrand"), s("商品品牌"), s("mnuBaseAttr")},
        {s("S61"), s("商品类别"), s("mnuBaseAttr")},
        {s("S62"), s("商品单位"), s("mnuBaseAttr")},
        {s("mnuBaseHYType"), s("会员类型"), s("mnuBaseAttr")},
        {s("S63"), s("商品信息"), s("mnuBase"), 1, {}, {}, true},
        {s("S65"), s("供应商信息"), s("mnuBase"), 17},
        {s("S66"), s("客户信息"), s("mnuBase"), 18},
        {s("S67"), s("员工信息"), s("mnuBase"), 19},
        {s("mnuHuiYuan"), s("会员信息"), s("mnuBase"), 2},

        {s("S11"), s("前台零售"), s("mnuSale"), 5, s("零售"), s("前台零售")},
        {s("S13"), s("零售退货"), s("mnuSale"), 5, s("零售退货"), s("零售退货")},
        {s("mnuSaleSong"), s("配送销售"), s("mnuSale"), 34, s("配送")},
        {s("mnuPFSale"), s("批发销售"), s("mnuSale"), 23, s("批发销售"), s("批发销售"), true},
        {s("mnuPFTuiHuo"), s("批发退货"), s("mnuSale"), 24, s("批发退货"), s("批发退货")},
        {s("S12"), s("商品零售单据"), s("mnuSale"), 21, s("零售"), {}, true},
        {s("S14"), s("零售退货单据"), s("mnuSale"), 22, s("零售退货"), s("零售退货")},
        {s("mnuSalePSTJ"), s("配送销售单据"), s("mnuSale"), 6},
        {s("mnuSaleToday"), s("单日销售统计"), s("mnuSale"), 43, {}, {}, true},

        {s("S21"), s("采购入库"), s("mnuKC"), 3, s("采购入库"), s("采购入库")},
        {s("S23"), s("入库退货"), s("mnuKC"), 4, s("入库退货"), s("入库退货")},
        {s("S33"), s("商品报废"), s("mnuKC"), 7, s("报废"), {}, true},
        {s("S35"), s("商品盘点"), s("mnuKC"), 8},
        {s("mnuKCLimit"), s("库存上下限报警"), s("mnuKC"), 31, {}, {}, true},
        {s("mnuKCYXQ"), s("商品有效期报警"), s("mnuKC"), 33},
        {s("S37"), s("库存商品明细"), s("mnuKC"), 9, {}, {}, true},

        {s("mnuFinDebt"), s("当前应收款查询"), s("mnuFin"), 35},
        {s("mnuFinFuKuan"), s("当前应付款查询"), s("mnuFin"), 36},
        {s("mnuFinProvPay"), s("供应商付款管理"), s("mnuFin"), 28, {}, {}, true},
        {s("mnuFinCustPay"), s("客户收款管理"), s("mnuFin"), 29},
        {s("mnuFinGZ"), s("员工工资管理"), s("mnuFin"), 44, {}, {}, true},

        {s("mnuRepCaiGou"), s("采购进货报表"), s("mnuRep"), 13},
        {s("mnuRepCaiGouTuiHuo"), s("采购退货报表"), s("mnuRep"), 14},
        {s("mnuSaleRep"), s("零售报表"), s("mnuRep"), 15, {}, {}, true},
        {s("mnuRepSaleTH"), s("零售退货报表"), s("mnuRep"), 16},
        {s("mnuRepPSXS"), s("配送销售报表"), s("mnuRep"), 41},
        {s("mnuRepPFXS"), s("批发销售报表"), s("mnuRep"), 27, {}, {}, true},
        {s("mnuRepPFTH"), s("批发退货报表"), s("mnuRep"), 30},
        {s("mnuRepKCBF"), s("库存报废报表"), s("mnuRep"), 40, {}, {}, true},
        {s("mnuRepKCPD"), s("库存盘点报表"), s("mnuRep"), 39},

        {s("mnuSalePH"), s("销售统计"), s("mnuJC"), 42},
        {s("S52"), s("利润统计"), s("mnuJC"), 11},

        {s("mnuToolCom"), s("计算器"), s("mnuTool")},
        {s("mnuToolPic"), s("淘宝图片编辑器"), s("mnuTool")},
        {s("mnuToolWeiXin"), s("微信网站DIY"), s("mnuTool"), 0, {}, {}, true},

        {s("mnuHelpContent"), s("内容..."), s("mnuHelp")},
        {s("mnuHelpWeb"), s("网站"), s("mnuHelp")},
        {s("mnuHelpAbout"), s("关于..."), s("mnuHelp"), 0, {}, {}, true},
    };
    return list;
}

const MenuEntry* entry(const QString& objectName)
{
    for (const MenuEntry& e : entries())
        if (e.objectName == objectName)
            return &e;
    return nullptr;
}

const QList<PanelDef>& panels()
{
    static const QList<PanelDef> list{
        {1, s("商品信息")},        {2, s("会员管理")},       {3, s("采购入库")},       {4, s("采购退货")},
        {5, s("前台销售")},        {6, s("配送销售统计")},   {7, s("商品报废")},       {8, s("库存盘点")},
        {9, s("库存统计")},        {11, s("利润统计")},      {13, s("采购进货报表")},  {14, s("采购退货报表")},
        {15, s("零售报表")},       {16, s("零售退货报表")},  {17, s("供应商管理")},    {18, s("客户管理")},
        {19, s("员工管理")},       {21, s("零售单据")},      {22, s("销售退货单据")},  {23, s("批发销售")},
        {24, s("批发退货")},       {25, s("用户管理")},      {27, s("批发销售报表")},  {28, s("供应商付款管理")},
        {29, s("客户收款管理")},   {30, s("批发退货报表")},  {31, s("库存上下限报警")}, {33, s("库存有效期报警")},
        {34, s("配送销售")},       {35, s("当前应收款查询")}, {36, s("当前应付款查询")}, {39, s("库存盘点报表")},
        {40, s("库存报废报表")},   {41, s("配送销售报表")},  {42, s("销售统计")},      {43, s("单日销售统计")},
        {44, s("员工工资管理")},
    };
    return list;
}

QString panelTitle(int number)
{
    for (const PanelDef& p : panels())
        if (p.number == number)
            return p.title;
    return {};
}

const QList<ToolButtonDef>& toolbar()
{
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
// Which kinds each till panel serves, and the button of each action.
struct TillPanel {
    int panel;
    QStringList kinds;
    QList<QPair<DocAction, int>> buttons;
};

const QList<TillPanel>& tillPanels()
{
    using A = DocAction;
    static const QList<TillPanel> list{
        {5, {s("零售"), s("零售退货")},
         {{A::Save, 2}, {A::WholeDiscount, 3}, {A::ChangeQuantity, 4}, {A::ChangeUnitPrice, 5},
          {A::ChangeDiscount, 6}, {A::DeleteLine, 7}, {A::ClearLines, 8}, {A::Hold, 9}, {A::Retrieve, 10},
          {A::OpenDrawer, 11}, {A::ChangeListPrice, 12}}},
        {34, {s("配送")},
         {{A::Save, 2}, {A::WholeDiscount, 3}, {A::ChangeQuantity, 4}, {A::ChangeUnitPrice, 5},
          {A::ChangeDiscount, 6}, {A::DeleteLine, 7}, {A::ClearLines, 8}, {A::Hold, 9}, {A::Retrieve, 10},
          {A::PrintNote, 11}, {A::ChangeListPrice, 12}, {A::CancelDeal, 13}}},
    };
    return list;
}
} // namespace

const QList<TillButton>& tillButtons()
{
    static const QList<TillButton> list = [] {
        QList<TillButton> out;
        for (const TillPanel& p : tillPanels()) {
            const DocumentKindDef* kind = DocumentKinds::byName(p.kinds.first());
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
    for (const TillPanel& p : tillPanels())
        if (p.kinds.contains(documentKind))
            return p.panel;
    return 0;
}

std::optional<TillButton> keyTarget(const QString& documentKind, int key)
{
    const int panel = tillPanel(documentKind);
    const DocAction action = DocumentKinds::actionForKey(documentKind, key);
    if (!panel || action == DocAction::None)
        return std::nullopt;
    for (const TillButton& b : tillButtons())
        if (b.panel == panel && b.action == action)
            return b;
    return std::nullopt;
}

const QList<SkinDef>& skins()
{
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
