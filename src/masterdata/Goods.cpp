/*
 * Reads, checks and writes rows of the goods table 商品信息. The two fetchers return closures whose
 * paging state sits in shared pointers, and both read pages through readPage with rowid bounds
 * fixed when the fetcher is made. allGoods reads one source chosen by sourceOf; byCategories reads
 * one IN-list segment after another. Record converts between a list row and the form's fields.
 * save runs check first, then writes an INSERT or an UPDATE keyed by the code first loaded. The
 * picture helpers copy files into the picture folder without replacing another picture.
 */
#include "masterdata/Goods.h"

#include "core/Records.h"
#include "store/Database.h"
#include "core/ListRows.h"
#include "store/Format.h"
#include "store/GoodsSearch.h"
#include "core/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <memory>

namespace merxa::goods {

namespace {

// Rows are read by rowid after the last one read, up to the last row that
// existed when the list was opened: a row added afterwards is shown by the
// screen that added it, never a second time by the next batch.
struct Paging {
    // Starts at -1 so that the condition rowid > -1 admits the table's first row.
    qint64 lastRowid = -1;
    // Set once from MAX(rowid) when the fetcher is made and never moved, so rows added later stay
    // out.
    qint64 maxRowid = 0;
};

// Where a page of goods comes from: the goods table itself, or the search
// index joined to it (store/GoodsSearch.h).
struct Source {
    QString from = QStringLiteral("商品信息 g");
    QString rowid = QStringLiteral("g.rowid");
    QStringList conditions;
    QVariantList binds;
};

// Reads up to max rows after the last one read, in table order.
bool readPage(const Database& db, Paging& p, const Source& src, QVector<ListRow>& out, int max)
{
    // Static, so the column list and the SELECT field text are built once for every page of every
    // list.
    static const QVector<ListColumn> columns = listColumns();
    static const QString fields = selectFields(columns);
    QStringList conditions = src.conditions;
    // The rowid bounds follow the source's own conditions, so their binds follow the source binds
    // in the same order; the LIMIT bind comes last.
    conditions << src.rowid + QStringLiteral(" > ?") << src.rowid + QStringLiteral(" <= ?");
    QVariantList binds = src.binds;
    binds << p.lastRowid << p.maxRowid << max;
    QSqlQuery q = db.exec(QStringLiteral("SELECT g.rowid, %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                              .arg(fields, src.from, conditions.join(QStringLiteral(" AND ")), src.rowid),
                          binds);
    const RowBuilder line(columns, q.record());
    int n = 0;
    while (q.next()) {
        // Remembers the last rowid read, so the next call continues after it.
        p.lastRowid = q.value(0).toLongLong();
        out.append(line.row(q));
        ++n;
    }
    // A full page means more rows may follow: with max 100, reading 100 rows returns true and 37
    // returns false. When exactly max rows were left, the next call reads none and returns false.
    return n == max;
}

// The source of the goods meeting a query condition: through the search
// index when it covers the chosen column, else the table.
Source sourceOf(const Database& db, const ListQuery& condition)
{
    Source src;
    if (GoodsSearch::covers(condition.field)) {
        QVariantList binds;
        const QStringList all = condition.conditions(binds);
        // Only a lone text condition can be served by the search index; with any further
        // condition, or when plan() gives nothing, the plain table is queried.
        if (all.size() == 1) { // the text condition alone
            if (auto plan = GoodsSearch::plan(db, condition.field, binds.first().toString())) {
                src.from = plan->from;
                src.rowid = plan->rowid;
                src.conditions = plan->conditions;
                src.binds = plan->binds;
                return src;
            }
        }
    }
    src.conditions = condition.conditions(src.binds);
    return src;
}

qint64 lastRowid(const Database& db)
{
    // An empty table gives NULL, which toLongLong() turns into 0.
    return db.scalar(QStringLiteral("SELECT MAX(rowid) FROM 商品信息")).toLongLong();
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // Files that cannot both be opened, or that differ in size, count as different.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        // Compared in chunks of 1 << 16 = 65536 bytes; with equal sizes, both files reach their
        // end together.
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

QVariant storedNumber(const QString& text)
{
    return toNumber(text);
}

} // namespace

const QVector<ListColumn>& fieldColumns()
{
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight;
    const QString text = QStringLiteral("text"), money = QStringLiteral("money");
    // Entries follow the Column enum from ColCode to ColRemark; the last text of each names the
    // 商品信息 column it is read from, which fieldColumn searches.
    static const QVector<ListColumn> columns = {
        {QStringLiteral("商品编号"), 110, left, text, QStringLiteral("商品编号")},
        {QStringLiteral("商品名称"), 160, left, text, QStringLiteral("商品名称")},
        {QStringLiteral("规格"), 70, left, text, QStringLiteral("商品规格")},
        {QStringLiteral("单位"), 50, left, text, QStringLiteral("商品单位")},
        {QStringLiteral("类别"), 90, left, text, QStringLiteral("商品类别")},
        {QStringLiteral("品牌"), 80, left, text, QStringLiteral("商品品牌")},
        {QStringLiteral("过期日期"), 85, left, QStringLiteral("date"), QStringLiteral("过期日期")},
        {QStringLiteral("图片"), 80, left, text, QStringLiteral("商品图片")},
        {QStringLiteral("吊牌价"), 70, right, money, QStringLiteral("零售价")},
        {QStringLiteral("批发价"), 70, right, money, QStringLiteral("批发价")},
        {QStringLiteral("库存上限"), 70, right, money, QStringLiteral("库存上限")},
        {QStringLiteral("库存下限"), 70, right, money, QStringLiteral("库存下限")},
        {QStringLiteral("供应商"), 120, left, text, QStringLiteral("供应商")},
        {QStringLiteral("备注"), 120, left, text, QStringLiteral("备注")},
    };
    return columns;
}

ListColumn fieldColumn(const QString& field)
{
    for (const ListColumn& c : fieldColumns())
        if (c.source() == field)
            return c;
    // Q_ASSERT_X stops debug builds only; release builds go on with a column built from the field
    // name.
    Q_ASSERT_X(false, "goods::fieldColumn", "no such goods field");
    return {field};
}

QVector<ListColumn> listColumns()
{
    // The goods fields, then the stock on hand read with the page from 库存.
    QVector<ListColumn> columns = fieldColumns();
    // Appended after the goods fields, so it sits at index ColumnCount; its last text is a
    // subquery on the row's goods code.
    columns << ListColumn{QStringLiteral("库存量"), 70, Qt::AlignRight, QStringLiteral("quantity"), QStringLiteral("库存量"),
                          QStringLiteral("SELECT k.库存量 FROM 库存 k WHERE k.商品编号=g.商品编号")};
    return columns;
}

const QStringList& queryFields()
{
    static const QStringList f = {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                  QStringLiteral("商品品牌"), QStringLiteral("供应商")};
    return f;
}

ListModel::Fetcher allGoods(const Database& db, const ListQuery& condition)
{
    // Paging and source sit in shared pointers, so copies of the fetcher share one position; the
    // database is captured by reference and must outlive the fetcher.
    auto paging = std::make_shared<Paging>();
    paging->maxRowid = lastRowid(db);
    auto source = std::make_shared<const Source>(sourceOf(db, condition));
    return [&db, paging, source](QVector<ListRow>& out, int max) { return readPage(db, *paging, *source, out, max); };
}

ListModel::Fetcher byCategories(const Database& db, const QStringList& names)
{
    // Which stored category names contain each clicked name: worked out once
    // over the distinct names, so each segment is an indexed IN lookup.
    QStringList stored;
    // Each distinct stored name is read once; the matching below is then done in memory.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT 商品类别 FROM 商品信息 WHERE 商品类别 IS NOT NULL"));
    while (q.next())
        stored << q.value(0).toString();
    QList<QStringList> segments;
    for (const QString& name : names) {
        QStringList match;
        for (const QString& s : stored)
            if (s.contains(name, Qt::CaseInsensitive))
                match << s;
        // A clicked name that matches no stored name gives no segment and so adds no rows.
        if (!match.isEmpty())
            segments << match;
    }
    struct State {
        QList<QStringList> segments;
        int segment = 0;
        Paging paging;
    };
    auto st = std::make_shared<State>();
    st->segments = std::move(segments);
    // One upper bound serves every segment; only lastRowid is reset between them.
    st->paging.maxRowid = lastRowid(db);
    return [&db, st](QVector<ListRow>& out, int max) {
        // Reads segment after segment until the batch is full or all are read, so one call can
        // span several segments.
        while (st->segment < st->segments.size() && out.size() < max) {
            const QStringList& cats = st->segments.at(st->segment);
            QStringList marks;
            QVariantList binds;
            for (const QString& c : cats) {
                marks << QStringLiteral("?");
                binds << c;
            }
            Source src;
            src.conditions << QStringLiteral("g.商品类别 IN (%1)").arg(marks.join(u','));
            src.binds = binds;
            // A short page means this segment is done: the next one starts again from the first
            // rowid, which is why a row matching two names appears twice.
            if (!readPage(db, st->paging, src, out, max - out.size())) {
                ++st->segment;
                st->paging.lastRowid = -1;
            }
        }
        // True while segments remain, so the list asks for another batch.
        return st->segment < st->segments.size();
    };
}

ListRow Record::toRow() const
{
    // Texts are trimmed, an invalid date becomes empty text and money goes through fmtMoney; the
    // order is the Column enum's.
    return {code.trimmed(), name.trimmed(), spec.trimmed(), unit.trimmed(), category.trimmed(), brand.trimmed(),
            expiry.isValid() ? fmtDate(expiry) : QString(), picture.trimmed(), fmtMoney(retail),
            fmtMoney(wholesale), fmtMoney(upper), fmtMoney(lower), supplier.trimmed(), remark.trimmed()};
}

Record Record::fromRow(const ListRow& row)
{
    // Short rows are tolerated: a missing column reads as empty text.
    auto at = [&row](int c) { return c < row.size() ? row.at(c) : QString(); };
    Record r;
    r.code = at(ColCode);
    r.name = at(ColName);
    r.spec = at(ColSpec);
    r.unit = at(ColUnit);
    r.category = at(ColCategory);
    r.brand = at(ColBrand);
    // An empty or differently formatted date gives an invalid QDate, which toRow turns back into
    // empty text.
    r.expiry = QDate::fromString(at(ColExpiry), QStringLiteral("yyyy-MM-dd"));
    r.picture = at(ColPicture);
    r.retail = fmtMoney(at(ColRetail));
    r.wholesale = fmtMoney(at(ColWholesale));
    r.upper = fmtMoney(at(ColUpper));
    r.lower = fmtMoney(at(ColLower));
    r.supplier = at(ColSupplier);
    r.remark = at(ColRemark);
    return r;
}

Field check(const Database& db, Prompt& prompt, const Record& rec, const QString& loadedCode)
{
    const QString code = rec.code.trimmed();
    if (code.isEmpty()) {
        prompt.message(QStringLiteral("请输入商品编号。"));
        return Field::Code;
    }
    if (rec.name.trimmed().isEmpty()) {
        prompt.message(QStringLiteral("请输入商品名称。"));
        return Field::Name;
    }
    if (const QString why = remarkTooLong(rec.remark); !why.isEmpty()) {
        prompt.message(why);
        return Field::Remark;
    }
    // The duplicate test runs for a new row or a changed code: editing A01 and keeping A01 skips
    // it, while changing it to A02 checks A02.
    if (loadedCode.isEmpty() || code != loadedCode) {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品信息 WHERE 商品编号=?"), {code}).toInt() > 0) {
            prompt.message(QStringLiteral("商品编号[%1]已经被其他商品使用，请换一个编号。").arg(code));
            return Field::Code;
        }
    }
    return Field::None;
}

Field save(Database& db, Prompt& prompt, const Record& rec, const QString& loadedCode)
{
    if (const Field bad = check(db, prompt, rec, loadedCode); bad != Field::None)
        return bad;
    // A non-empty loadedCode means an existing row is being edited.
    const bool modify = !loadedCode.isEmpty();
    ListRow r = rec.toRow();
    for (QString& text : r) // empty texts are stored as '', never NULL
        if (text.isNull())
            text = QStringLiteral("");
    // Same order as the column lists of the UPDATE and INSERT below; the four money texts are
    // stored as numbers.
    const QVariantList values = {
        r[ColCode], r[ColName], r[ColSpec], r[ColUnit], r[ColCategory], r[ColBrand], r[ColExpiry], r[ColPicture],
        storedNumber(r[ColRetail]), storedNumber(r[ColWholesale]), storedNumber(r[ColUpper]),
        storedNumber(r[ColLower]), r[ColSupplier], r[ColRemark]};
    if (modify) {
        QVariantList binds = values;
        // The row is found by the code it was loaded with, so the code itself can be changed.
        binds << loadedCode;
        db.exec(QStringLiteral("UPDATE 商品信息 SET 商品编号=?, 商品名称=?, 商品规格=?, 商品单位=?, 商品类别=?, "
                               "商品品牌=?, 过期日期=?, 商品图片=?, 零售价=?, 批发价=?, 库存上限=?, 库存下限=?, "
                               "供应商=?, 备注=? WHERE 商品编号=?"),
                binds);
        prompt.message(QStringLiteral("修改成功。"));
    } else {
        db.exec(QStringLiteral("INSERT INTO 商品信息 (商品编号, 商品名称, 商品规格, 商品单位, 商品类别, 商品品牌, "
                               "过期日期, 商品图片, 零售价, 批发价, 库存上限, 库存下限, 供应商, 备注) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                values);
        prompt.message(QStringLiteral("新增成功。"));
    }
    return Field::None;
}

bool remove(Database& db, Prompt& prompt, const QString& code)
{
    // Declining the question leaves the row and returns false.
    if (!prompt.askYesNo(QStringLiteral("确认删除[%1]吗?").arg(code)))
        return false;
    db.exec(QStringLiteral("DELETE FROM 商品信息 WHERE 商品编号=?"), {code});
    return true;
}

QString picturePath(const QString& folder, const QString& name)
{
    const QString n = name.trimmed();
    // A blank name has no path, whatever the folder.
    if (n.isEmpty())
        return {};
    // The folder is trimmed and its separators turned into '/' before the name is joined.
    return QDir(QDir::fromNativeSeparators(folder.trimmed())).filePath(n);
}

QString copyPicture(Prompt& prompt, const QString& sourcePath, const QString& folder)
{
    const QFileInfo src(sourcePath);
    const QString name = src.fileName();
    const QString dir = QDir::fromNativeSeparators(folder.trimmed());
    auto fail = [&](const QString& why) {
        prompt.message(QStringLiteral("商品图片没有复制到图片文件夹%1：%2").arg(dir, why),
                       QStringLiteral("提示"), Prompt::Icon::Warning);
        return QString();
    };
    if (dir.isEmpty())
        return fail(QStringLiteral("系统设置里没有商品图片位置。"));
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("无法建立这个文件夹。"));
    const QString target = QDir(dir).filePath(name);
    // Choosing a file that is already in the folder keeps its name and copies nothing.
    if (QFileInfo(target).canonicalFilePath() == src.canonicalFilePath())
        return name; // already there
    if (QFileInfo::exists(target) && sameContent(target, sourcePath))
        return name; // the same picture is stored under this name
    // Another picture has this name (another goods' picture): never
    // overwrite it, take the first free name "name_1.jpg", "name_2.jpg" ...
    QString stored = name;
    // With photo.jpg taken by a different file, tries photo_1.jpg, then photo_2.jpg and so on; a
    // name without a suffix gets no dot.
    for (int n = 1; QFileInfo::exists(QDir(dir).filePath(stored)); ++n)
        stored = src.completeBaseName() + QStringLiteral("_%1").arg(n)
                 + (src.suffix().isEmpty() ? QString() : u'.' + src.suffix());
    const QString free = QDir(dir).filePath(stored);
    // The copy goes to a .part file first, so a copy that fails halfway never leaves a file under
    // the final name.
    const QString temp = free + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a .part file left behind by an earlier failed attempt
    // would make the copy fail.
    QFile::remove(temp);
    if (!QFile::copy(sourcePath, temp))
        return fail(QStringLiteral("无法读取或写入图片文件。"));
    if (!QFile::rename(temp, free)) { // rename never replaces an existing file
        QFile::remove(temp);
        return fail(QStringLiteral("无法写入图片文件。"));
    }
    return stored;
}

QStringList names(const Database& db, const QString& table)
{
    QStringList out;
    // The category table's name column is "text", quoted in the SQL; the other tables use 名称.
    const QString column = table == QStringLiteral("商品类别") ? QStringLiteral("\"text\"") : QStringLiteral("名称");
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

} // namespace merxa::goods
