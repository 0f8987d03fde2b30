#include "store/Numbering.h"

#include "store/Database.h"
#include "store/Format.h"

namespace merxa {

const QList<DocumentKind>& documentKinds()
{
    static const QList<DocumentKind> k = {
        {QStringLiteral("LSD"), QStringLiteral("零售单"), QStringLiteral("零售")},
        {QStringLiteral("LSTD"), QStringLiteral("零售单"), QStringLiteral("零售退货")},
        {QStringLiteral("PSD"), QStringLiteral("配送单"), QStringLiteral("配送")},
        {QStringLiteral("PFD"), QStringLiteral("批发单"), QStringLiteral("批发销售")},
        {QStringLiteral("PFTD"), QStringLiteral("批发单"), QStringLiteral("批发退货")},
        {QStringLiteral("CGD"), QStringLiteral("采购单"), QStringLiteral("采购入库")},
        {QStringLiteral("CGTD"), QStringLiteral("采购单"), QStringLiteral("入库退货")},
        {QStringLiteral("BFD"), QStringLiteral("调失单"), QStringLiteral("报废")},
        {QStringLiteral("PDD"), QStringLiteral("盘点单"), QString()},
        {QStringLiteral("SKD"), QStringLiteral("收款单"), QString()},
        {QStringLiteral("FKD"), QStringLiteral("付款单"), QString()},
    };
    return k;
}

const QList<MasterCodeKind>& masterCodeKinds()
{
    static const QList<MasterCodeKind> k = {
        {QStringLiteral("YH"), QStringLiteral("用户")},
        {QStringLiteral("KH"), QStringLiteral("客户")},
        {QStringLiteral("GYS"), QStringLiteral("供应商")},
        {QStringLiteral("YG"), QStringLiteral("业务员")},
        {QStringLiteral("DW"), QStringLiteral("基本计量单位")},
        {QStringLiteral("PP"), QStringLiteral("商品品牌")},
        {QStringLiteral("HYLB"), QStringLiteral("会员类别")},
        {QStringLiteral("YGGZ"), QStringLiteral("员工工资")},
    };
    return k;
}

const DocumentKind* documentKindByName(const QString& kind)
{
    for (const DocumentKind& k : documentKinds())
        if (!k.kind.isEmpty() && k.kind == kind)
            return &k;
    return nullptr;
}

const DocumentKind* documentKindByPrefix(const QString& prefix)
{
    for (const DocumentKind& k : documentKinds())
        if (k.prefix == prefix)
            return &k;
    return nullptr;
}

QString nextNumber(const QString& prefix, const QString& greatest, bool hasRow, int digits)
{
    if (!hasRow)
        return prefix + QStringLiteral("1").rightJustified(digits, u'0');
    const QString g = greatest.trimmed();
    if (g.isEmpty())
        return prefix;
    const qint64 next = leadingNumber(g.right(digits)) + 1;
    return prefix + QString::number(next).rightJustified(digits, u'0');
}

QString nextDocumentNumber(const Database& db, const QString& prefix)
{
    const DocumentKind* k = documentKindByPrefix(prefix);
    if (!k)
        throw DbError(QStringLiteral("未知的单据类别：%1").arg(prefix));
    QSqlQuery q = k->kind.isEmpty()
                      ? db.exec(QStringLiteral("SELECT 单号 FROM %1 ORDER BY 单号 DESC LIMIT 1").arg(k->table))
                      : db.exec(QStringLiteral("SELECT 单号 FROM %1 WHERE 类别=? ORDER BY 单号 DESC LIMIT 1")
                                    .arg(k->table),
                                {k->kind});
    const bool hasRow = q.next();
    return nextNumber(prefix, hasRow ? q.value(0).toString() : QString(), hasRow, 8);
}

QString nextMasterCode(const Database& db, const QString& table)
{
    for (const MasterCodeKind& k : masterCodeKinds()) {
        if (k.table != table)
            continue;
        QSqlQuery q = db.exec(QStringLiteral("SELECT 编号 FROM %1 ORDER BY 编号 DESC LIMIT 1").arg(table));
        const bool hasRow = q.next();
        return nextNumber(k.prefix, hasRow ? q.value(0).toString() : QString(), hasRow, 4);
    }
    throw DbError(QStringLiteral("这个表没有编号规则：%1").arg(table));
}

} // namespace merxa
