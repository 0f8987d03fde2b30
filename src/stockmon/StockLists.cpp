#include "stockmon/StockLists.h"

#include "core/ListRows.h"
#include "store/Database.h"

#include <QSqlQuery>
#include <memory>

namespace merxa::stock {

namespace {

// A limit as the alarm reads it: the goods' current value when the goods
// still exists (a limit changed in the goods form counts at once), else the
// copy the stock row got when it was created.
QString limit(const char* column)
{
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM 商品信息 g WHERE g.商品编号=k.商品编号) "
                          "THEN (SELECT g.%1 FROM 商品信息 g WHERE g.商品编号=k.商品编号 LIMIT 1) "
                          "ELSE k.%1 END)")
        .arg(QString::fromUtf8(column));
}

// A stored value read as a number: its leading number, 0 when empty.
QString number(const QString& expr)
{
    return QStringLiteral("COALESCE(CAST(%1 AS DOUBLE PRECISION),0)").arg(expr);
}

const QString& selectStock()
{
    static const QString sql = [] {
        QStringList f;
        for (const ListColumn& c : listColumns()) {
            if (c.source() == QStringLiteral("库存上限") || c.source() == QStringLiteral("库存下限"))
                f << QStringLiteral("%1 AS \"%2\"").arg(limit(c.source().toUtf8().constData()), c.source());
            else
                f << QStringLiteral("k.\"%1\"").arg(c.source());
        }
        return QStringLiteral("SELECT k.rowid, %1 FROM 库存 k").arg(f.join(u','));
    }();
    return sql;
}

QString alarmTest(Alarm alarm)
{
    const QString stock = number(QStringLiteral("k.库存量"));
    switch (alarm) {
    case Alarm::Lower: return number(limit("库存下限")) + QStringLiteral(" >= ") + stock;
    case Alarm::Upper: return number(limit("库存上限")) + QStringLiteral(" <= ") + stock;
    case Alarm::None: break;
    }
    return {};
}

std::shared_ptr<RowPager> pager(const Database& db)
{
    return std::make_shared<RowPager>(db, selectStock(), QStringLiteral("k.rowid"), QStringLiteral("库存"),
                                      listColumns());
}

} // namespace

QVector<ListColumn> listColumns()
{
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight;
    const QString text = QStringLiteral("text"), money = QStringLiteral("money");
    return {
        {QStringLiteral("商品编号"), 110, left, text, QStringLiteral("商品编号")},
        {QStringLiteral("商品名称"), 160, left, text, QStringLiteral("商品名称")},
        {QStringLiteral("商品类别"), 90, left, text, QStringLiteral("商品类别")},
        {QStringLiteral("供应商"), 110, left, text, QStringLiteral("供应商")},
        {QStringLiteral("规格"), 70, left, text, QStringLiteral("商品规格")},
        {QStringLiteral("单位"), 50, left, text, QStringLiteral("商品单位")},
        {QStringLiteral("品牌"), 80, left, text, QStringLiteral("商品品牌")},
        {QStringLiteral("过期日期"), 85, left, QStringLiteral("date"), QStringLiteral("过期日期")},
        {QStringLiteral("库存量"), 70, right, money, QStringLiteral("库存量")},
        {QStringLiteral("成本价"), 70, right, money, QStringLiteral("成本价")},
        {QStringLiteral("成本金额"), 80, right, money, QStringLiteral("金额")},
        {QStringLiteral("库存上限"), 70, right, money, QStringLiteral("库存上限")},
        {QStringLiteral("库存下限"), 70, right, money, QStringLiteral("库存下限")},
        {QStringLiteral("停用"), 50, left, text, QStringLiteral("停用")},
        {QStringLiteral("备注"), 120, left, text, QStringLiteral("备注")},
    };
}

const QStringList& queryFields()
{
    static const QStringList f = {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                  QStringLiteral("商品品牌"), QStringLiteral("供应商")};
    return f;
}

const QStringList& alarmChoices()
{
    static const QStringList c = {QStringLiteral("库存上限报警"), QStringLiteral("库存下限报警")};
    return c;
}

bool alarmOf(const QString& choice, Alarm* alarm)
{
    if (choice == alarmChoices().at(0))
        *alarm = Alarm::Upper;
    else if (choice == alarmChoices().at(1))
        *alarm = Alarm::Lower;
    else
        return false;
    return true;
}

ListModel::Fetcher rows(const Database& db, const ListQuery& condition, Alarm alarm)
{
    // The field of a search is one of the stock columns, so it is qualified
    // by the stock table.
    auto pages = pager(db);
    QVariantList binds;
    QStringList conditions;
    for (const QString& c : condition.conditions(binds))
        conditions << QStringLiteral("k.") + c;
    if (alarm != Alarm::None)
        conditions << alarmTest(alarm);
    return [pages, conditions, binds](QVector<ListRow>& out, int max) {
        return pages->read(conditions, binds, out, max);
    };
}

ListModel::Fetcher byCategories(const Database& db, const QStringList& names)
{
    struct State {
        QStringList names;
        int segment = 0;
        std::shared_ptr<RowPager> pages;
    };
    auto st = std::make_shared<State>();
    st->names = names;
    st->pages = pager(db);
    return [st](QVector<ListRow>& out, int max) {
        while (st->segment < st->names.size() && out.size() < max) {
            const QVariantList binds{st->names.at(st->segment).trimmed() + u'%'};
            if (!st->pages->read({QStringLiteral("lower(k.商品类别) LIKE lower(?)")}, binds, out, max - out.size())) {
                ++st->segment;
                st->pages->restart();
            }
        }
        return st->segment < st->names.size();
    };
}

const QList<StockPanelDef>& panels()
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    static const QList<StockPanelDef> list{
        {9, s("LoadKuCun"), s("TreeView2"), s("Combo1_3"), s("Text1_9"), {}, s("Command9_1"), s("Command9_2"),
         s("Command9_3"), s("ListView1_11"), s("sCon19"), s("库存信息"), false},
        {31, s("LoadKuCunBaoJing"), s("TreeView3"), s("Combo1_11"), s("Text1_32"), s("Combo1_12"), s("Command31_2"),
         s("Command31_0"), s("Command31_1"), s("ListView1_42"), s("sCon16"), s("库存上下限报警"), true},
        {33, s("LoadKuCunYouXiaoQi"), s("TreeView5"), s("Combo1_13"), s("Text1_34"), {}, s("Command31_8"),
         s("Command31_6"), s("Command31_7"), s("ListView1_44"), s("sCon18"), s("库存有效期报警"), false},
    };
    return list;
}

const StockPanelDef* panelDef(int panel)
{
    for (const StockPanelDef& d : panels())
        if (d.panel == panel)
            return &d;
    return nullptr;
}

} // namespace merxa::stock
