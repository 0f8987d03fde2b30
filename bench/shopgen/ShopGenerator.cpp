/*
 * Builds a synthetic shop in the database for benchmarks, and grows a retail history on top of it.
 * generateShop runs as one transaction with syncing off: it empties the master tables, writes the
 * category tree, then units, brands, suppliers, customers, employees and goods. The tree's leaf
 * names and goods words, the brand list and the supplier names it collects all feed the goods
 * rows. Every random choice comes from one SeededRandom, so a seed reproduces them. growRetailYear
 * appends retail documents from a sample of the goods, ensureShop generates only when goods are
 * too few, and stockEverything fills 库存 once.
 */
#include "ShopGenerator.h"

#include "masterdata/CategoryTree.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/GoodsSearch.h"
#include "tools/SeededRandom.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace merxa {

namespace {

// Splits on spaces and drops empty parts, so doubled spaces are harmless and an empty string gives
// an empty list.
QStringList list(const char* s)
{
    return QString::fromUtf8(s).split(u' ', Qt::SkipEmptyParts);
}


// Top-level departments with their sections; each section gets kinds below
// it, and some kinds a pack size below those.
struct Department {
    const char* name;
    // Space-separated; each entry becomes a depth-2 node under the department.
    const char* sections;
    // Space-separated; every leaf under this department draws goods names from these words.
    const char* words; // goods words of the department
};
const Department kDepartments[] = {
    {"休闲食品", "饼干 糖果 巧克力 膨化食品 坚果炒货 肉干肉脯 果冻布丁", "苏打饼干 夹心饼干 牛轧糖 薯片 开心果 牛肉干 蛋卷 威化饼"},
    {"饮料", "碳酸饮料 果汁饮料 茶饮料 矿泉水 功能饮料 乳饮料 咖啡", "可乐 橙汁 冰红茶 绿茶 纯净水 运动饮料 乳酸菌 拿铁"},
    {"酒水", "白酒 啤酒 葡萄酒 黄酒 洋酒", "浓香白酒 清香白酒 纯生啤酒 干红 花雕 威士忌"},
    {"粮油", "大米 面粉 食用油 杂粮 挂面", "东北大米 香米 高筋面粉 花生油 玉米油 小米 鸡蛋挂面"},
    {"调味品", "酱油 食醋 食盐 调味酱 香辛料 味精鸡精", "生抽 老抽 陈醋 精制盐 豆瓣酱 花椒 鸡精"},
    {"方便食品", "方便面 速冻食品 罐头 即食粥", "红烧牛肉面 速冻水饺 汤圆 午餐肉 八宝粥"},
    {"乳品冷藏", "纯牛奶 酸奶 奶酪 冷藏饮品", "全脂牛奶 脱脂牛奶 原味酸奶 奶酪棒 鲜榨果汁"},
    {"生鲜", "水果 蔬菜 肉禽 水产 蛋品", "苹果 香蕉 西红柿 土豆 五花肉 鸡翅 草鱼 鲜鸡蛋"},
    {"个人护理", "洗发护发 沐浴用品 口腔护理 护肤 剃须用品", "洗发水 护发素 沐浴露 牙膏 牙刷 洗面奶 剃须刀"},
    {"家庭清洁", "洗衣用品 厨房清洁 纸品 清洁工具", "洗衣液 洗衣粉 洗洁精 抽纸 卷纸 拖把 垃圾袋"},
    {"家居日用", "厨具 餐具 收纳 家纺 五金电工", "炒锅 保鲜盒 瓷碗 收纳箱 毛巾 插线板 灯泡"},
    {"文体办公", "书写工具 本册 办公用品 体育用品", "中性笔 铅笔 笔记本 订书机 羽毛球 跳绳"},
    {"母婴", "奶粉 纸尿裤 婴儿洗护 辅食", "婴儿奶粉 纸尿裤 婴儿湿巾 米粉"},
    {"小家电", "厨房电器 生活电器 个护电器", "电饭煲 电水壶 电风扇 吹风机"},
};
// Five kinds per section: those at even positions (国产, 散装, 礼盒) get the two packs below them, so
// each section holds 11 nodes and 8 leaves.
const char* const kKinds = "国产 进口 精选 散装 礼盒";
const char* const kPacks = "家庭装 小包装";

// The first size.units entries are used; a larger size simply yields all of them.
const char* const kUnits = "个 瓶 袋 盒 箱 包 支 条 块 罐 桶 件 双 套 只 台 把 张 本 卷 片 听 斤 公斤 克 升 毫升 米 打 板";
// 20 heads times 15 tails gives 300 possible brand names, which caps the brand loop.
const char* const kBrandHead = "金 银 鑫 康 福 旺 佳 华 美 乐 好 天 宏 盛 雅 家 信 恒 顺 万";
const char* const kBrandTail = "源 达 利 品 香 味 客 丰 星 润 禾 泰 隆 悦 阳";
const char* const kCities = "北京 上海 广州 深圳 天津 重庆 成都 杭州 南京 武汉 西安 郑州 长沙 济南 青岛 沈阳 厦门 福州 昆明 合肥";
const char* const kCompanyKinds = "商贸有限公司 食品有限公司 日用品有限公司 贸易有限公司 批发部 实业有限公司";
const char* const kStreets = "人民路 解放路 中山路 建设路 和平街 新华街 长江路 黄河路 文化路 胜利街";
const char* const kBanks = "工商银行 建设银行 农业银行 中国银行 交通银行 招商银行";
const char* const kSurnames = "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐";
const char* const kGiven = "伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀英 霞 平 刚 桂英 建国 志强 晓燕";
const char* const kSpecs = "100g 250g 500g 1kg 250ml 330ml 500ml 1.5L 2L 5L 10片 20片 单个 3支装 6连包";
const char* const kDepartmentsOfStaff = "收银部 采购部 仓储部 生鲜部 财务部 行政部";
const char* const kPosts = "收银员 理货员 采购员 主管 店长 会计";

// leafNames and wordsOfLeaf are parallel: entry i of each describes the same leaf. nodes counts
// every category row, root included; depth is the deepest level written (4).
struct Tree {
    QStringList leafNames;
    QList<QStringList> wordsOfLeaf;
    int nodes = 0;
    int depth = 0;
};

// Keys are a running counter plus '_' ("1_", "2_", ...), and the root hangs under "0_". The image
// column is depth + 2, so the root gets 2 and pack nodes get 6.
Tree writeCategories(Database& db)
{
    // Keys restart at "1_" on every call, so the old tree is removed first.
    db.exec(QStringLiteral("DELETE FROM 商品类别"));
    Tree t;
    int next = 1;
    auto add = [&](const QString& parent, const QString& text, int depth) {
        const QString key = QString::number(next++) + u'_';
        db.exec(QStringLiteral("INSERT INTO 商品类别 (\"key\",\"parent\",\"text\",\"image\",\"selectedimage\") "
                               "VALUES (?,?,?,?,1)"),
                {key, parent, text, depth + 2});
        ++t.nodes;
        t.depth = qMax(t.depth, depth);
        return key;
    };
    const QString root = add(QStringLiteral("0_"), QStringLiteral("全部商品"), 0);
    for (const Department& d : kDepartments) {
        const QString dep = add(root, QString::fromUtf8(d.name), 1);
        const QStringList words = list(d.words);
        for (const QString& section : list(d.sections)) {
            const QString sec = add(dep, section, 2);
            int k = 0;
            for (const QString& kind : list(kKinds)) {
                // The kind is prefixed to the section, e.g. 国产 + 饼干 → 国产饼干, or 国产饼干家庭装 with a
                // pack.
                const QString kindName = kind + section;
                const QString kindKey = add(sec, kindName, 3);
                // Kinds with pack children are not leaves themselves; goods are filed only under
                // leaves.
                if (k++ % 2 == 0) {
                    for (const QString& pack : list(kPacks)) {
                        add(kindKey, kindName + pack, 4);
                        t.leafNames << kindName + pack;
                        t.wordsOfLeaf << words;
                    }
                } else {
                    t.leafNames << kindName;
                    t.wordsOfLeaf << words;
                }
            }
        }
    }
    return t;
}

// Prepares one statement and binds by position, so each row must list its values in the order of
// columns. The first failing row throws with the table name.
void insertAll(Database& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db.connection());
    // Table and column names are pasted into the SQL text, not bound.
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')));
    for (const QVariantList& r : rows) {
        for (int i = 0; i < r.size(); ++i)
            q.bindValue(i, r.at(i));
        if (!q.exec())
            throw DbError(QStringLiteral("生成数据失败。"), table);
    }
}

// Pads to four digits, e.g. ("DW", 7) → "DW0007". Numbers of 10000 or more keep all their digits.
QString code4(const QString& prefix, int n)
{
    return prefix + QString::number(n).rightJustified(4, u'0');
}

} // namespace

// Expects at least 12 digit characters. Weights alternate 1, 3 from the first digit, and the check
// digit tops the sum up to a multiple of 10. Example: "690000000000" gives 6·1 + 9·3 = 33, so the
// check digit is 7 and the code is "6900000000007".
QString ean13(const QString& body12)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (body12.at(i).unicode() - u'0') * (i % 2 ? 3 : 1);
    return body12 + QChar(u'0' + (10 - sum % 10) % 10);
}

ShopSummary generateShop(Database& db, const ShopSize& size)
{
    // All draws share this generator, so the order of the calls below fixes every value;
    // reordering any pick changes all later rows.
    SeededRandom rng(size.seed);
    // A benchmark's shop is made again when it is lost: no sync while it is
    // filled, and a cache that holds the whole transaction, so 3,000,000
    // goods are written once rather than spilled page by page.
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    db.exec(QStringLiteral("PRAGMA cache_size=-1048576"));
    Transaction tx(db);
    // The search index is made once over the whole catalogue, not row by row.
    GoodsSearch::drop(db);
    for (const char* t : {"商品信息", "商品品牌", "基本计量单位", "供应商", "客户", "业务员"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
    const Tree tree = writeCategories(db);

    const QStringList units = list(kUnits).mid(0, size.units);
    QList<QVariantList> rows;
    for (int i = 0; i < units.size(); ++i)
        rows.append({code4(QStringLiteral("DW"), i + 1), units.at(i)});
    insertAll(db, QStringLiteral("基本计量单位"), {QStringLiteral("编号"), QStringLiteral("名称")}, rows);

    QStringList brands;
    QSet<QString> seen;
    const QStringList heads = list(kBrandHead), tails = list(kBrandTail);
    // The second bound stops the loop once all 300 combinations are taken, even when more brands
    // are asked. seen keeps names unique.
    while (brands.size() < size.brands && brands.size() < heads.size() * tails.size()) {
        const QString b = rng.pick(heads) + rng.pick(tails);
        if (!seen.contains(b)) {
            seen.insert(b);
            brands << b;
        }
    }
    rows.clear();
    for (int i = 0; i < brands.size(); ++i)
        rows.append({code4(QStringLiteral("PP"), i + 1), brands.at(i)});
    insertAll(db, QStringLiteral("商品品牌"), {QStringLiteral("编号"), QStringLiteral("名称")}, rows);

    auto person = [&] { return rng.pick(list(kSurnames)) + rng.pick(list(kGiven)); };
    // "13" plus nine digits gives an 11-digit number.
    auto phone = [&] { return QStringLiteral("13") + rng.digits(9); };
    auto address = [&] {
        return rng.pick(list(kCities)) + QStringLiteral("市") + rng.pick(list(kStreets)) +
               QString::number(1 + rng.below(300)) + QStringLiteral("号");
    };
    // The row built in partners must follow this column order.
    const QStringList tradeCols = {"编号", "名称", "电话", "传真", "地址", "邮编", "联系人", "开户银行", "账号", "备注"};
    QStringList suppliers;
    // Shared by suppliers and customers. From index 100 onward the index is appended to the name,
    // so those names are distinct.
    auto partners = [&](const QString& table, const QString& prefix, int n, QStringList* names) {
        rows.clear();
        for (int i = 0; i < n; ++i) {
            const QString name = rng.pick(list(kCities)) + rng.pick(heads) + rng.pick(tails) +
                                 rng.pick(list(kCompanyKinds)) + (i >= 100 ? QString::number(i) : QString());
            if (names)
                *names << name;
            rows.append({code4(prefix, i + 1), name, phone(), QStringLiteral("无"), address(), rng.digits(6), person(),
                         rng.pick(list(kBanks)), QStringLiteral("6222") + rng.digits(15), QStringLiteral("无")});
        }
        insertAll(db, table, tradeCols, rows);
    };
    // Supplier names are kept so that each goods row names a written supplier; customer names are
    // not needed.
    partners(QStringLiteral("供应商"), QStringLiteral("GYS"), size.suppliers, &suppliers);
    partners(QStringLiteral("客户"), QStringLiteral("KH"), size.customers, nullptr);

    rows.clear();
    // The ID number is "3701" plus 14 digits (18 characters). The hire date counts a random number
    // of days from 2015-01-01.
    for (int i = 0; i < size.employees; ++i)
        rows.append({code4(QStringLiteral("YG"), i + 1), person(), rng.below(2) ? QStringLiteral("男") : QStringLiteral("女"),
                     rng.pick(list(kDepartmentsOfStaff)), rng.pick(list(kPosts)),
                     QStringLiteral("3701") + rng.digits(14), phone(), address(),
                     fmtDate(QDate(2015, 1, 1).addDays(rng.below(3000))), QString()});
    insertAll(db, QStringLiteral("业务员"),
              {"编号", "名称", "性别", "部门", "职务", "身份证号", "电话", "地址", "入职日期", "备注"}, rows);

    // Goods use their own prepared query rather than insertAll, so the rows are bound one at a
    // time and never collected in memory.
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO 商品信息 (商品编号, 商品名称, 商品类别, 商品规格, 商品单位, 商品品牌, 供应商, "
                             "零售价, 批发价, 库存上限, 库存下限, 过期日期, 商品图片, 备注) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QStringList specs = list(kSpecs);
    // Expiry dates count from today, so the same seed gives different expiry dates on different
    // days.
    const QDate base = QDate::currentDate();
    for (int i = 0; i < size.goods; ++i) {
        const int leaf = rng.below(tree.leafNames.size());
        const QString brand = brands.at(rng.below(brands.size()));
        const QString spec = rng.pick(specs);
        // Prices are in tenths, starting at 5.0: a draw of 1234 gives 128.4.
        const double retail = (50 + rng.below(20000)) / 10.0;
        // "69", then 10000 + i / 100000, then i % 100000 padded to five digits. For example, i =
        // 123456 gives "691000123456", always 12 digits and distinct for each i.
        const QString body = QStringLiteral("69") + QString::number(10000 + i / 100000) +
                             QString::number(i % 100000).rightJustified(5, u'0');
        // The name joins brand, word and spec. The wholesale price is 85% of retail, and every
        // seventh item is marked 促销商品.
        const QVariantList v = {ean13(body),
                                brand + rng.pick(tree.wordsOfLeaf.at(leaf)) + u' ' + spec,
                                tree.leafNames.at(leaf),
                                spec,
                                units.at(rng.below(units.size())),
                                brand,
                                suppliers.at(rng.below(suppliers.size())),
                                retail,
                                roundHalfAway(retail * 0.85),
                                double(100 + rng.below(400)),
                                double(rng.below(20)),
                                fmtDate(base.addDays(30 + rng.below(900))),
                                QString(),
                                i % 7 == 0 ? QStringLiteral("促销商品") : QString()};
        for (int c = 0; c < v.size(); ++c)
            q.bindValue(c, v.at(c));
        if (!q.exec())
            throw DbError(QStringLiteral("生成商品失败。"), v.first().toString());
    }
    GoodsSearch::create(db);
    tx.commit();
    // After the commit, the WAL is checkpointed and truncated; the cache and syncing are then put
    // back.
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.exec(QStringLiteral("PRAGMA cache_size=-2000"));
    db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // goods reports the requested count; the loop above wrote exactly that many or threw.
    return {tree.nodes, tree.depth, size.goods};
}

qint64 growRetailYear(Database& db, qint64 lines, int linesPer, const QDate& lastDay, unsigned seed)
{
    // Resumes from an existing history. The seed is offset by the stored count, so a resumed run
    // draws a different sequence.
    const qint64 stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单明细")).toLongLong();
    if (stored >= lines)
        return stored;
    SeededRandom rng(seed + unsigned(stored));
    struct Item {
        QVariantList columns; // 商品编号 … 商品图片
        double price;
    };
    QList<Item> items;
    // Only every 15th goods row by rowid is sampled.
    QSqlQuery g = db.exec(QStringLiteral("SELECT 商品编号, 商品名称, 商品类别, 商品规格, 商品单位, 商品品牌, 商品图片, 零售价 "
                                         "FROM 商品信息 WHERE rowid % 15 = 0"));
    while (g.next())
        items.append({{g.value(0), g.value(1), g.value(2), g.value(3), g.value(4), g.value(5), g.value(6).toString()},
                      g.value(7).toDouble()});
    // Throws when the sample is empty, since lines need goods to copy.
    if (items.isEmpty())
        throw DbError(QStringLiteral("没有商品。"), QStringLiteral("商品信息"));
    const QStringList cashiers = {QStringLiteral("收银员"), QStringLiteral("小王"), QStringLiteral("小李"),
                                  QStringLiteral("店长")};

    Transaction tx(db);
    QSqlQuery h(db.connection()), l(db.connection());
    h.prepare(QStringLiteral("INSERT INTO 零售单 (单号, 日期, 时间, 操作员, 客户, 折扣, 合计数量, 合计金额, 优惠金额, 应付金额, "
                             "实付金额, 欠款金额, 还款金额, 成本金额, 利润额, 类别, 挂单, 备注) "
                             "VALUES (?,?,?,?,'',1,?,?,0,?,?,0,0,?,?,?,'N','')"));
    l.prepare(QStringLiteral("INSERT INTO 零售单明细 (单号, 日期, 经手人, 商品编号, 商品名称, 商品类别, 商品规格, 商品单位, "
                             "商品品牌, 商品图片, 数量, 吊牌价, 折扣, 折后单价, 金额, 成本价, 成本金额, 利润额, 分类, 挂单, "
                             "备注, 会员卡号) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,1,?,?,?,?,?,?,'N','','')"));
    // 364 days back, plus lastDay itself, makes 365 dates.
    const QDate first = lastDay.addDays(-364);
    // Planned document count, used only to spread dates. For example, 1,000,000 lines at 10 per
    // document gives 100,000 documents.
    const qint64 documents = std::max<qint64>(1, lines / linesPer);
    // Numbering and the date position continue from the documents already stored.
    qint64 number = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单")).toLongLong();
    qint64 written = stored;
    for (qint64 d = number; written < lines; ++d) {
        // Every 30th document (d = 29, 59, ...) is a return of one line.
        const bool isReturn = d % 30 == 29;
        const QString kind = isReturn ? QStringLiteral("零售退货") : QStringLiteral("零售");
        const QString no = (isReturn ? QStringLiteral("LSTD") : QStringLiteral("LSD")) +
                           QString::number(++number).rightJustified(8, u'0');
        // Dates advance evenly with d, e.g. d = 50000 of 100000 falls on day 182. Because returns
        // hold only one line, more than `documents` may be written; the cap keeps later ones on
        // lastDay.
        const QString date = fmtDate(first.addDays(std::min<qint64>(364, d * 365 / documents)));
        const QString who = cashiers.at(rng.below(int(cashiers.size())));
        // The last sale is shortened so the total lands exactly on lines.
        const int count = isReturn ? 1 : int(std::min<qint64>(linesPer, lines - written));
        written += count;
        double qty = 0, amount = 0, cost = 0;
        for (int i = 0; i < count; ++i) {
            const Item& it = items.at(rng.below(int(items.size())));
            const double q = 1 + rng.below(3);
            // Cost is 70% of the price; the profit is the amount minus quantity times cost.
            const double c = roundHalfAway(it.price * 0.7);
            const double a = roundHalfAway(q * it.price);
            QVariantList v = {no, date, who};
            v << it.columns;
            // The order follows the placeholders: 数量, 吊牌价, 折后单价, 金额, 成本价, 成本金额, 利润额, 分类.
            v << q << it.price << it.price << a << c << roundHalfAway(q * c) << roundHalfAway(a - q * c) << kind;
            for (int k = 0; k < v.size(); ++k)
                l.bindValue(k, v.at(k));
            if (!l.exec())
                throw DbError(QStringLiteral("写入零售明细失败。"), no);
            // Header totals add unrounded line values and are rounded once at 307.
            qty += q, amount += a, cost += q * c;
        }
        const QVariantList v = {no, date, QStringLiteral("10:00:00"), who, qty, roundHalfAway(amount),
                                roundHalfAway(amount), roundHalfAway(amount), roundHalfAway(cost),
                                roundHalfAway(amount - cost), kind};
        for (int k = 0; k < v.size(); ++k)
            h.bindValue(k, v.at(k));
        if (!h.exec())
            throw DbError(QStringLiteral("写入零售单失败。"), no);
    }
    tx.commit();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单明细")).toLongLong();
}

// Opens dataDir; the message is written only when error is given. Any other open status returns
// false. An existing shop with at least size.goods goods is kept as is; otherwise generateShop
// rebuilds it from empty tables, and its DbError passes to the caller.
bool ensureShop(Database& db, const QString& dataDir, const ShopSize& size, QString* error)
{
    const auto st = db.open(dataDir);
    if (st != Database::OpenStatus::Opened && st != Database::OpenStatus::Created) {
        if (error)
            *error = db.openError();
        return false;
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品信息")).toInt() >= size.goods)
        return true;
    generateShop(db, size);
    return true;
}

// Does nothing once 库存 holds any row. Otherwise every goods item gets 1,000,000 units at round(零售价
// × 0.7, 2) each.
void stockEverything(Database& db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 库存")).toInt() > 0)
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO 库存 (商品编号, 商品名称, 商品类别, 商品规格, 商品单位, 商品品牌, 供应商, 过期日期, "
                           "库存量, 成本价, 金额, 库存上限, 库存下限, 停用, 客户, 备注) "
                           "SELECT 商品编号, 商品名称, 商品类别, 商品规格, 商品单位, 商品品牌, 供应商, 过期日期, "
                           "1000000, round(零售价*0.7, 2), round(零售价*0.7, 2)*1000000, 库存上限, 库存下限, 'N', '', '' "
                           "FROM 商品信息"));
    tx.commit();
}

} // namespace merxa
