/*
 * Gives the next document number or master code as the greatest value stored for the kind plus
 * one. nextDocumentNumber finds the kind by prefix and reads the top 单号 of its header table,
 * filtered by 类别 when several kinds share that table. nextMasterCode reads the top 编号 of a listed
 * master table. Both pass the result to nextNumber, with 8 and 4 digits. An unknown prefix or
 * table throws DbError.
 */
#include "store/Numbering.h"

#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"

namespace merxa {

const QList<MasterCodeKind>& masterCodeKinds()
{
    // nextMasterCode accepts only the tables named here, so no other name is put into its SQL.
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

QString nextNumber(const QString& prefix, const QString& greatest, bool hasRow, int digits)
{
    // An empty table starts at 1, padded: "YH0001" for four digits.
    if (!hasRow)
        return prefix + QStringLiteral("1").rightJustified(digits, u'0');
    const QString g = greatest.trimmed();
    if (g.isEmpty())
        return prefix;
    // Uses the number leadingNumber reads from the last digits characters. If it reads 41 with
    // eight digits, the result is "LSD00000042". rightJustified never cuts, so a number past the
    // width comes out longer.
    const qint64 next = leadingNumber(g.right(digits)) + 1;
    return prefix + QString::number(next).rightJustified(digits, u'0');
}

QString nextDocumentNumber(const Database& db, const QString& prefix)
{
    const DocumentKindDef* k = DocumentKinds::byPrefix(prefix);
    if (!k)
        throw DbError(QStringLiteral("未知的单据类别：%1").arg(prefix));
    // Both statements are answered from an index (单号, or 类别 + 单号).
    QSqlQuery q = k->kindValue.isEmpty()
                      ? db.exec(QStringLiteral("SELECT 单号 FROM %1 ORDER BY 单号 DESC LIMIT 1").arg(k->headerTable))
                      : db.exec(QStringLiteral("SELECT 单号 FROM %1 WHERE 类别=? ORDER BY 单号 DESC LIMIT 1")
                                    .arg(k->headerTable),
                                {k->kindValue});
    const bool hasRow = q.next();
    return nextNumber(prefix, hasRow ? q.value(0).toString() : QString(), hasRow, 8);
}

QString nextMasterCode(const Database& db, const QString& table)
{
    for (const MasterCodeKind& k : masterCodeKinds()) {
        if (k.table != table)
            continue;
        // DESC orders the codes as text, which matches numeric order only while every code has the
        // same prefix and width.
        QSqlQuery q = db.exec(QStringLiteral("SELECT 编号 FROM %1 ORDER BY 编号 DESC LIMIT 1").arg(table));
        const bool hasRow = q.next();
        return nextNumber(k.prefix, hasRow ? q.value(0).toString() : QString(), hasRow, 4);
    }
    throw DbError(QStringLiteral("这个表没有编号规则：%1").arg(table));
}

} // namespace merxa
