#include "shell/Rights.h"

#include "store/Database.h"
#include "store/Schema.h"

namespace merxa::Rights {

const QList<RightGate>& gates()
{
    static const QList<RightGate> list = [] {
        // Menu entries in the order of the right columns; "" for a hidden right.
        static const char* const menus[] = {
            "mnuSys",        "mnuSysUser",    "mnuSysPass",     "mnuSysInit",      "mnuSysBak",
            "mnuSysRestore", "mnuGoodBrand",  "S61",            "S62",             "",
            "",              "",              "mnuBaseHYType",  "S63",             "S65",
            "S66",           "S67",           "mnuHuiYuan",     "S11",             "S13",
            "mnuSaleSong",   "mnuPFSale",     "mnuPFTuiHuo",    "S12",             "S14",
            "mnuSalePSTJ",   "mnuSaleToday",  "S21",            "S23",             "S33",
            "S35",           "mnuKCLimit",    "",               "mnuKCYXQ",        "S37",
            "mnuFinDebt",    "mnuFinFuKuan",  "mnuFinProvPay",  "mnuFinCustPay",   "mnuFinGZ",
            "mnuRepCaiGou",  "mnuRepCaiGouTuiHuo", "mnuSaleRep", "mnuRepSaleTH",   "mnuRepPSXS",
            "mnuRepPFXS",    "mnuRepPFTH",    "mnuRepKCBF",     "mnuRepKCPD",      "mnuSalePH",
            "S52",           "mnuToolCom",    "mnuToolPic",
        };
        const QStringList& rights = Schema::rightColumns();
        Q_ASSERT(rights.size() == int(std::size(menus)));
        QList<RightGate> l;
        for (int i = 0; i < rights.size(); ++i)
            l << RightGate{rights.at(i), QString::fromLatin1(menus[i])};
        return l;
    }();
    return list;
}

QHash<QString, bool> menuStates(const QVariantMap& userRow)
{
    QHash<QString, bool> states;
    for (const RightGate& g : gates())
        if (!g.menu.isEmpty())
            states.insert(g.menu, userRow.value(g.right).toString() == QLatin1String("Y"));
    return states;
}

std::optional<QHash<QString, bool>> menuStatesFor(const Database& db, const QString& loginName)
{
    const QVariantMap row = db.row(QStringLiteral("SELECT * FROM 用户 WHERE lower(名称)=lower(?)"), {loginName});
    if (row.isEmpty())
        return std::nullopt;
    return menuStates(row);
}

} // namespace merxa::Rights
