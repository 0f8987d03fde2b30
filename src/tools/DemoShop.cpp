/*
 * Fills an empty shop database with a seeded demo: settings, users, master data, goods, members,
 * then a run of simulated trading days that ends at Options::lastDay. makeShop hands the work to a
 * Builder, whose run calls these steps in order inside one transaction, since goods refer to the
 * units, brands, suppliers and categories made before them. Documents go through the program's own
 * sale, document and settlement logic and are then restamped with the simulated day and time that
 * m_day and m_minute carry. Two random sequences feed it: m_rng for the documents and m_money for
 * the counter's money.
 */
#include "tools/DemoShop.h"

#include "tools/SeededRandom.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/Session.h"
#include "finance/Settlements.h"
#include "finance/Wages.h"
#include "frontdesk/CounterMoney.h"
#include "frontdesk/FixedPrompt.h"
#include "frontdesk/RetailSale.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/Goods.h"
#include "masterdata/MasterLists.h"
#include "members/MemberTypes.h"
#include "members/Members.h"
#include "members/StoredValue.h"
#include "shell/Users.h"
#include "stockdocs/DocumentStore.h"
#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace merxa::demo {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Repeated spaces give no empty items.
QStringList words(const char* s)
{
    return u(s).split(u' ', Qt::SkipEmptyParts);
}

// Money to two places, halves away from zero.
double r2(double v)
{
    return roundHalfAway(v, 2);
}

// One shelf section: its unit, sizes with their base retail prices, the
// products it holds and the brands that make them.
struct Section {
    const char* name;
    const char* unit;
    const char* sizes;    // "330ml:2.5 500ml:3.5"
    const char* products;
    const char* brands;
};

struct Department {
    const char* name;
    const char* supplier; // the wholesaler that delivers the department
    // Each department has exactly three sections.
    Section sections[3];
};

// The table drives masterData and goods: suppliers, units, brands and categories come from it, and
// a section's goods are its products crossed with its brands, up to Options::goodsPerSection. A
// supplier may serve two departments; masterData saves it once.
const Department kDepartments[] = {
    {"饮料", "华联饮品商贸有限公司",
     {{"碳酸饮料", "瓶", "330ml:2.5 500ml:3.5 2L:7.5", "可乐 柠檬汽水 橙味汽水 苏打汽水", "清泉 冰峰 畅爽"},
      {"果汁茶饮", "瓶", "500ml:3.5 1L:6.5", "冰红茶 绿茶 鲜橙汁 酸梅汤", "清泉 果园 茶语"},
      {"饮用水", "瓶", "550ml:1.5 1.5L:3.0 5L:8.0", "纯净水 矿泉水 山泉水 弱碱水", "山涧 冰峰 清泉"}}},
    {"乳品酒水", "恒信酒水批发部",
     {{"乳制品", "盒", "250ml:3.0 1L:12.0", "纯牛奶 原味酸奶 乳酸菌饮品 豆奶", "牧场 晨曦 绿原"},
      {"啤酒", "听", "330ml:4.0 500ml:6.0", "纯生啤酒 黑啤 小麦啤 清爽啤酒", "雪原 海风 金麦"},
      {"白酒", "瓶", "125ml:15 500ml:68", "浓香白酒 清香白酒 酱香白酒 二锅头", "古井坊 老窖坊 红高粱"}}},
    {"休闲食品", "乐园食品有限公司",
     {{"饼干", "袋", "100g:4.5 250g:9.8", "苏打饼干 夹心饼干 蛋卷 威化饼", "麦香 甜心 乐园"},
      {"糖果巧克力", "袋", "80g:8.5 200g:18", "牛奶巧克力 水果糖 牛轧糖 软糖", "甜心 乐园 可可屋"},
      {"坚果炒货", "袋", "70g:6.0 200g:15", "薯片 开心果 瓜子 花生", "乐园 山果 脆脆"}}},
    {"粮油调味", "金谷粮油贸易有限公司",
     {{"米面", "袋", "2.5kg:32 5kg:59", "东北大米 香米 高筋面粉 鸡蛋挂面", "金谷 北田 稻花"},
      {"食用油", "桶", "1.8L:38 5L:89", "花生油 玉米油 大豆油 菜籽油", "金谷 福田 丰年"},
      {"调味品", "瓶", "500ml:8.5 1.9L:22", "生抽 老抽 陈醋 料酒", "老坊 味源 厨乐"}}},
    {"方便食品", "顺达食品批发部",
     {{"方便面", "袋", "单包:3.5 五连包:15", "红烧牛肉面 酸菜面 鲜虾面 香辣面", "康乐 好面 统味"},
      {"速冻食品", "袋", "500g:15 1kg:26", "猪肉水饺 汤圆 馄饨 小笼包", "思乡 北田 湾仔坊"},
      {"罐头", "罐", "198g:6.5 340g:12", "午餐肉 八宝粥 黄桃罐头 豆豉鱼", "梅园 果园 海风"}}},
    {"个人护理", "佳美日化有限公司",
     {{"洗发沐浴", "瓶", "400ml:29 750ml:45", "洗发水 护发素 沐浴露 洗手液", "丝柔 海澜 草本"},
      {"口腔护理", "支", "单支:9.9 三支装:25", "牙膏 牙刷 漱口水 牙线", "洁白 草本 清新"},
      {"纸品", "提", "单包:4.5 十包装:39", "抽纸 卷纸 湿巾 手帕纸", "竹韵 维雅 心柔"}}},
    {"家居清洁", "佳美日化有限公司",
     {{"洗衣用品", "瓶", "1kg:19.9 3kg:49", "洗衣液 洗衣粉 柔顺剂 衣领净", "净雪 蓝湾 立洁"},
      {"厨房清洁", "瓶", "500g:6.9 1.5kg:15.9", "洗洁精 油污净 消毒液 钢丝球", "净雪 立洁 厨乐"},
      {"日用杂货", "个", "标准:12 加大:18", "垃圾袋 衣架 毛巾 保鲜盒", "家美 佳居 恒通"}}},
    {"文体用品", "书香文具商行",
     {{"书写工具", "支", "单支:2.5 十支装:19", "中性笔 铅笔 记号笔 圆珠笔", "书香 墨韵 学友"},
      {"本册纸张", "本", "A5:4.5 B5:6.5", "笔记本 作业本 便利贴 活页本", "书香 学友 青禾"},
      {"体育用品", "个", "普通:15 专业:45", "羽毛球 跳绳 乒乓球拍 篮球", "飞跃 青禾 动感"}}},
};

// Suppliers with no department of their own; the second one delivers the weighed goods.
const char* const kOtherSuppliers = "北方日用品批发中心 南城副食品有限公司";
const char* const kTradeCustomers = "东街小吃店 红星饭店 阳光幼儿园 明德中学食堂 平安物业公司 老王便利店";
const char* const kHomeCustomers = "张丽 王建国 刘芳 陈静 赵敏 孙伟";
const char* const kSurnames = "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗";
const char* const kGiven = "伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 霞 平 刚";
const char* const kWeighedUnit = "千克";
const char* const kWeighedCategory = "称重商品";
const char* const kStreets = "人民路 解放路 中山路 建设路 和平街 新华街 长江路 文化路";


// A 13-digit article code: the 12 digits and their check digit.
QString articleCode(const QString& body12)
{
    // Weights 1 and 3 alternate from the first digit, and the check digit tops the sum up to a
    // multiple of ten: body 000000000001 sums to 3 and gets 7, while a sum of 30 gets (10 - 0) %
    // 10 = 0.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += body12.at(i).digitValue() * (i % 2 ? 3 : 1);
    return body12 + QString::number((10 - sum % 10) % 10);
}

// Runs one demo build; its members hold the state the steps pass on, such as the goods read back,
// the customer and card lists and the current day and minute.
class Builder {
public:
    // m_money is seeded from the same seed XORed with a constant, so its sequence differs from
    // m_rng's.
    Builder(Database& db, const Options& o)
        : m_db(db)
        , m_o(o)
        , m_rng(o.seed)
        , m_money(o.seed ^ 0x5a5a5a5au)
    {
        // The clock reads this Builder's m_day and m_minute, so it must point back here before any
        // posting asks it for the time.
        m_clock.b = this;
    }

    Summary run()
    {
        // Throws before anything is written when 商品信息 has any row.
        if (m_db.scalar(u("SELECT COUNT(*) FROM 商品信息")).toInt() > 0)
            throw std::runtime_error("the data folder already holds goods");
        // The commit is reached only after trade returns, so a throw from any step leaves none of
        // the demo committed.
        Transaction tx(m_db);
        // The audit rows the postings leave are stamped with the trading day
        // (the users, made before it, with the first day's opening).
        const QDate first = m_o.lastDay.addDays(1 - m_o.days);
        // The source stays in force for all of run; until trade sets m_day it gives the first day
        // at 07:00, afterwards the DayClock's time.
        const AuditLog::TimeSource days(
            [this, first] { return m_day.isValid() ? m_clock.now() : QDateTime(first, QTime(7, 0)); });
        // goods needs the units, brands, suppliers and categories masterData saves; trade needs
        // the goods, members, customers and employees saved before it.
        settings();
        users();
        masterData();
        goods();
        members();
        trade();
        tx.commit();
        return m_summary;
    }

private:
    // ---- master data -------------------------------------------------

    void settings()
    {
        // update throws DbError on a key that is not a column of 系统设置.
        SettingsStore(m_db).update({{u("店铺名称"), u("惠民便利超市")},
                                    {u("店铺联系人"), u("李明")},
                                    {u("店铺联系电话"), u("0531-88886666")},
                                    {u("店铺地址"), u("济南市历下区文化路88号")},
                                    {u("N元积一分"), u("10")},
                                    {u("会员自动升级"), u("Y")},
                                    // The label scale at the fresh counter prints weights in grams.
                                    {u("条码秤前缀"), u("2")},
                                    {u("条码秤格式"), u("重量")},
                                    {u("条码秤小数位"), 3}});
    }

    void users()
    {
        // The admin gets true for every right column, in schema order.
        const QStringList& all = Schema::rightColumns();
        // A login with an empty name is skipped, so either may be left out.
        for (const Login* l : {&m_o.admin, &m_o.cashier}) {
            if (l->name.isEmpty())
                continue;
            users::UserEdit e;
            e.code = users::proposeUserCode(m_db);
            e.name = l->name;
            e.password = l->password;
            // The cashier holds the cashier's role, as an owner would give it.
            e.rights = l == &m_o.admin ? QList<bool>(all.size(), true) : users::rightsOfRole(QStringLiteral("收银员"));
            e.by = m_o.admin.name;
            if (!users::save(m_db, m_prompt, e).saved())
                throw DbError(u("演示用户未能保存。"), l->name);
        }
        // Trading runs under the cashier, or the admin when there is no cashier; m_office, the
        // operator of office documents, is the admin when there is one.
        m_session.currentUser = m_o.cashier.name.isEmpty() ? m_o.admin.name : m_o.cashier.name;
        m_office = m_o.admin.name.isEmpty() ? m_session.currentUser : m_o.admin.name;
    }

    void saveRecord(MasterList list, const QStringList& values)
    {
        // The proposed code goes in front, so values are the record's fields after its code. Only
        // a result of -1 counts as saved; anything else throws with the table and first value.
        const RecordKind& k = masterList(list);
        QStringList v = values;
        v.prepend(records::proposeCode(m_db, k));
        if (records::save(m_db, m_prompt, k, v, 0) != -1)
            throw DbError(u("演示资料未能保存。"), k.table + QLatin1Char(' ') + values.value(0));
    }

    // A random surname joined to a random given name.
    QString person() { return m_rng.pick(words(kSurnames)) + m_rng.pick(words(kGiven)); }
    // 13 plus nine digits makes an 11-digit number.
    QString phone() { return u("13") + m_rng.digits(9); }
    QString address() { return u("济南市") + m_rng.pick(words(kStreets)) + QString::number(m_rng.between(1, 300)) + u("号"); }

    void masterData()
    {
        // Units, brands and suppliers are collected without duplicates, in the order first met.
        QStringList units, brands;
        QStringList suppliers;
        for (const Department& d : kDepartments) {
            if (!suppliers.contains(u(d.supplier)))
                suppliers << u(d.supplier);
            for (const Section& s : d.sections) {
                if (!units.contains(u(s.unit)))
                    units << u(s.unit);
                for (const QString& b : words(s.brands))
                    if (!brands.contains(b))
                        brands << b;
            }
        }
        // The two extra suppliers and the weighed unit come after the table's own.
        suppliers << words(kOtherSuppliers);
        units << u(kWeighedUnit);
        for (const QString& n : units)
            saveRecord(MasterList::Units, {n});
        for (const QString& n : brands)
            saveRecord(MasterList::Brands, {n});
        for (const QString& n : suppliers)
            saveRecord(MasterList::Suppliers, {n, phone(), u("0531-") + m_rng.digits(8), address(), u("250000"),
                                               person(), u("工商银行"), u("6222") + m_rng.digits(15), QString()});
        // The walk-in customer is made before the named ones.
        Schema::ensureWalkInCustomer(m_db);
        for (const QString& n : words(kTradeCustomers)) {
            m_tradeCustomers << n;
            saveRecord(MasterList::Customers,
                       {n, phone(), QString(), address(), u("250000"), person(), QString(), QString(), QString()});
        }
        for (const QString& n : words(kHomeCustomers)) {
            m_homeCustomers << n;
            // A home customer is their own contact.
            saveRecord(MasterList::Customers,
                       {n, phone(), QString(), address(), u("250000"), n, QString(), QString(), QString()});
        }
        // Posts and departments pair by index; the two 送货员 go to m_couriers for deliveries.
        const QStringList posts = words("店长 收银员 收银员 理货员 采购员 会计 送货员 送货员");
        const QStringList depts = words("行政部 收银部 收银部 仓储部 采购部 财务部 配送部 配送部");
        for (int i = 0; i < posts.size(); ++i) {
            const QString name = person();
            m_employees << name;
            if (posts[i] == u("送货员"))
                m_couriers << name;
            saveRecord(MasterList::Employees,
                       {name, m_rng.chance(50) ? u("男") : u("女"), depts[i], posts[i], u("3701") + m_rng.digits(14),
                        phone(), address(), fmtDate(m_o.lastDay.addDays(-m_rng.between(200, 2000))), QString()});
        }

        // The tree gets one child of the root per department, one child of that per section, and
        // the weighed category directly under the root; addChild returns the new key that rename
        // then names.
        CategoryTree tree = CategoryTree::load(m_db);
        const QString root = tree.root()->key;
        for (const Department& d : kDepartments) {
            const QString dk = tree.addChild(root);
            tree.rename(dk, u(d.name));
            for (const Section& s : d.sections)
                tree.rename(tree.addChild(dk), u(s.name));
        }
        tree.rename(tree.addChild(root), u(kWeighedCategory));
        tree.save(m_db);
    }

    void goods()
    {
        // maker numbers the sections from 1 across all departments and keeps each section's codes
        // apart.
        int maker = 0;
        for (const Department& d : kDepartments) {
            for (const Section& s : d.sections) {
                ++maker;
                const QStringList brands = words(s.brands), products = words(s.products), sizes = words(s.sizes);
                int n = 0;
                // Products are crossed with brands in order, stopping after goodsPerSection items;
                // n counts items within the section.
                for (int p = 0; p < products.size() && n < m_o.goodsPerSection; ++p) {
                    for (int b = 0; b < brands.size() && n < m_o.goodsPerSection; ++b, ++n) {
                        const QStringList size = m_rng.pick(sizes).split(u':');
                        // 0.9 plus 0.05 times a draw of 0..5 plus 0.1 per brand index: third brand
                        // with draw 5 gives 0.9 + 0.25 + 0.2 = 1.35.
                        const double factor = 0.9 + 0.05 * m_rng.below(6) + 0.1 * b;
                        goods::Record r;
                        // 12 digits: 69, then 20000 + maker × 10 + brand, then 1000 + p × 10 + n
                        // padded to five. Maker 1, brand 0, p 0, n 0 gives 692001001000 before its
                        // check digit.
                        r.code = articleCode(u("69") + QString::number(20000 + maker * 10 + b) +
                                             QString::number(1000 + p * 10 + n).rightJustified(5, u'0'));
                        r.name = brands[b] + products[p];
                        r.spec = size.value(0);
                        r.unit = u(s.unit);
                        r.category = u(s.name);
                        r.brand = brands[b];
                        r.supplier = u(d.supplier);
                        // Rounded to 0.1 and at least 1: 2.5 × 1.35 = 3.375 gives 3.4. Wholesale
                        // is 88% of retail.
                        const double retail = std::max(1.0, roundHalfAway(size.value(1).toDouble() * factor, 1));
                        r.retail = fmtMoney(retail);
                        r.wholesale = fmtMoney(retail * 0.88);
                        r.upper = fmtMoney(double(m_rng.between(150, 300)));
                        r.lower = fmtMoney(double(m_rng.between(8, 20)));
                        r.expiry = m_o.lastDay.addDays(m_rng.between(20, 720));
                        // Items with n = 4, 13, 22 and so on are marked as promoted.
                        r.remark = n % 9 == 4 ? u("促销商品") : QString();
                        if (goods::save(m_db, m_prompt, r, QString()) != goods::Field::None)
                            throw DbError(u("演示商品未能保存。"), r.code);
                        // The cost rate, 0.62 to 0.72 of retail, that cost() uses for this code.
                        m_costRate.insert(r.code, 0.62 + 0.02 * m_rng.below(6));
                    }
                }
            }
        }
        // Read back in rowid order, so m_goods keeps insertion order; someGoods favours certain
        // positions of this list.
        for (const QVariantMap& row : m_db.rows(u("SELECT * FROM 商品信息 ORDER BY rowid")))
            m_goods << goodsdata::fromRow(row);
        m_summary.goods = int(m_goods.size());
        // The weighed goods are saved after m_goods is read, so they stay out of it and out of the
        // daily trade.
        weighedGoods();
    }

    // Loose goods sold by weight: five-digit codes, as the label scale
    // knows them, priced per kg. They are bought in by weight on the last
    // day and weighed at the till (a held sale); the daily trade leaves
    // them out, so every sale total stays in whole pieces.
    void weighedGoods()
    {
        struct Loose {
            const char* code;
            const char* name;
            double price;
        };
        // The second of kOtherSuppliers.
        const QString supplier = words(kOtherSuppliers).value(1);
        for (const Loose& l : {Loose{"00101", "红富士苹果", 12.80}, Loose{"00102", "香蕉", 5.98},
                               Loose{"00103", "散装大米", 4.20}, Loose{"00104", "五花肉", 26.00},
                               Loose{"00105", "西红柿", 6.50}}) {
            goods::Record r;
            r.code = u(l.code);
            r.name = u(l.name);
            r.unit = u(kWeighedUnit);
            r.category = u(kWeighedCategory);
            r.supplier = supplier;
            r.retail = fmtMoney(l.price);
            r.wholesale = fmtMoney(l.price * 0.9);
            r.upper = fmtMoney(200.0);
            r.lower = fmtMoney(5.0);
            r.expiry = m_o.lastDay.addDays(30);
            if (goods::save(m_db, m_prompt, r, QString()) != goods::Field::None)
                throw DbError(u("演示商品未能保存。"), r.code);
            // Read back from the database so m_weighed holds each item as stored.
            m_weighed << *goodsdata::find(m_db, r.code);
        }
        m_summary.goods += int(m_weighed.size());
    }

    // The code the label scale prints for a weight in grams.
    static QString scaleCode(const QString& goodsCode, int grams)
    {
        // 20, the five-digit goods code and the grams padded to five: 00101 at 1236 g gives
        // 200010101236 before its check digit.
        return articleCode(u("20") + goodsCode + QString::number(grams).rightJustified(5, u'0'));
    }

    // A delivery of loose goods, weighed in on the scale's grams.
    void purchaseWeighed()
    {
        QVector<DocumentLine> lines;
        // The first item comes in at 18350 g, each next one 7125 g more (25475, 32600, ...),
        // bought at 65% of retail.
        int grams = 18350;
        for (const GoodsInfo& g : m_weighed) {
            lines << line(g, Decimal::fromUnits(qint64(grams) * 10), Decimal::product(g.retailPrice, Decimal(0.65)));
            grams += 7125;
        }
        // One document for all of them under the first item's supplier, paid in full.
        postTrade("采购入库", m_weighed.first().supplier, lines, totals(lines).due);
    }

    void members()
    {
        struct Type {
            const char* name;
            const char* discount;
            const char* points;
        };
        // Three member types, each with its discount and points text.
        for (const Type& t : {Type{"普通会员", "0.98", "1"}, Type{"银卡会员", "0.95", "300"}, Type{"金卡会员", "0.90", "1000"}}) {
            memberTypes::MemberType m;
            m.code = records::proposeCode(m_db, memberTypes::kind());
            m.name = u(t.name);
            m.discount = u(t.discount);
            m.points = u(t.points);
            if (memberTypes::save(m_db, m_prompt, m) != memberTypes::Field::None)
                throw DbError(u("演示会员类型未能保存。"), m.name);
        }
        // At least six members, otherwise retailPerDay of them.
        const int count = std::max(6, m_o.retailPerDay);
        for (int i = 0; i < count; ++i) {
            members::Member m;
            // Cards run from 88000001 upward.
            m.card = u("8800") + QString::number(i + 1).rightJustified(4, u'0');
            m.name = person();
            // Every seventh member from i = 0 is gold, otherwise every third is silver, the rest
            // ordinary; i = 21 is gold because the seventh test comes first. Points follow the
            // same tiers.
            m.type = i % 7 == 0 ? u("金卡会员") : (i % 3 == 0 ? u("银卡会员") : u("普通会员"));
            m.points = QString::number(i % 7 == 0 ? 1000 + m_rng.below(500) : (i % 3 == 0 ? 300 + m_rng.below(300) : m_rng.below(200)));
            // Day of month at most 28, so every month gives a valid date.
            m.birthday = fmtDate(QDate(1960 + m_rng.below(45), 1 + m_rng.below(12), 1 + m_rng.below(28)));
            m.phone = phone();
            m.address = address();
            m.issued = m_o.lastDay.addDays(-m_rng.between(70, 900));
            if (members::save(m_db, m_prompt, m) != members::Field::None)
                throw DbError(u("演示会员未能保存。"), m.card);
            m_cards << m.card;
        }
        m_summary.members = count;
    }

    // ---- the simulated days ------------------------------------------

    // The next time of the day: documents follow each other by minutes.
    QString nextTime(int minMinutes = 2, int maxMinutes = 9)
    {
        // Advances 2 to 9 minutes by default but never past 21:59 (minute 1319); documents after
        // that share the minute and differ only in the random seconds.
        m_minute = std::min(m_minute + m_rng.between(minMinutes, maxMinutes), 22 * 60 - 1);
        return QTime(m_minute / 60, m_minute % 60, m_rng.below(60)).toString(u("HH:mm:ss"));
    }

    // Puts the document on its simulated day and time (a posting stores the
    // computer's today).
    void stamp(const DocumentKindDef& k, const QString& number, const QString& time)
    {
        // The posting stored the computer's today; header date and time are set to the simulated
        // ones.
        const QString date = fmtDate(m_day);
        m_db.run(u("UPDATE %1 SET 日期=?, 时间=? WHERE 单号=?").arg(k.headerTable), {date, time, number});
        // Line rows get the date only where one is set.
        m_db.run(u("UPDATE %1 SET 日期=? WHERE \"%2\"=? AND 日期 IS NOT NULL").arg(k.lineTable, k.lineKey), {date, number});
        stampMoney(number, time);
    }

    // The payments and stored-value movements under a number, on the same day.
    void stampMoney(const QString& number, const QString& time)
    {
        const QString date = fmtDate(m_day);
        m_db.run(u("UPDATE 付款明细 SET 日期=?, 时间=? WHERE 单号=?"), {date, time, number});
        m_db.run(u("UPDATE 储值明细 SET 日期=?, 时间=? WHERE 单号=?"), {date, time, number});
    }

    // ---- the counter's money: shifts, top-ups, payouts ----------------

    // A moment just after the last document, from the money's own draws;
    // the day's clock of the documents does not move for it.
    QString moneyTime()
    {
        // Drawn from m_money and leaving m_minute as it is, so adding or removing money events
        // does not shift the documents' times.
        const int minute = std::min(m_minute + m_money.between(0, 1), 22 * 60 - 1);
        return QTime(minute / 60, minute % 60, m_money.below(60)).toString(u("HH:mm:ss"));
    }

    // The day's shift of the till, opened with its float before the first sale.
    void openShift()
    {
        // Float of 500; the opening time is set to 07:30 of the simulated day, the minute trade
        // starts each day from.
        const counter::Shift s = counter::open(m_db, m_till, m_session.currentUser, Decimal(500));
        m_db.run(u("UPDATE 交班结算 SET 日期=?, 开班时间=? WHERE 编号=?"),
                 {fmtDate(m_day), fmtDate(m_day) + u(" 07:30:00"), s.number});
        m_shift = s.number;
    }

    // Closes it with the cash counted: mostly right, now and then a little off.
    void closeShift()
    {
        const counter::Shift s = counter::shift(m_db, m_shift);
        // Of ten draws, 0 counts 2 short, 1 counts 1 over, the rest exact.
        const int slip = m_money.below(10);
        const Decimal off = slip == 0 ? Decimal(-2) : (slip == 1 ? Decimal(1) : Decimal());
        counter::close(m_db, m_shift, m_session.currentUser, s.expected() + off);
        // The closing time is overwritten with the simulated one.
        m_db.run(u("UPDATE 交班结算 SET 交班时间=? WHERE 编号=?"), {fmtDate(m_day) + u(" ") + moneyTime(), m_shift});
    }

    // A member pays money onto the card.
    void topUp()
    {
        storedvalue::TopUp t;
        t.card = m_money.pick(m_cards);
        // 200, 300, 500 or 1000; cash 60% of the time, otherwise 微信.
        t.amount = Decimal(m_money.pick(QList<int>{200, 300, 500, 1000}));
        t.method = m_money.chance(60) ? payments::kCash : u("微信");
        t.operatorName = m_session.currentUser;
        t.till = m_till;
        const storedvalue::Movement m = storedvalue::topUp(m_db, t);
        stampMoney(m.number, moneyTime());
    }

    // Cash out of the drawer for a small expense.
    void payout()
    {
        // 20 to 80 in tens.
        counter::payout(m_db, m_till, m_session.currentUser, Decimal(m_money.between(2, 8) * 10),
                        m_money.pick(words("快递费 零钱袋 清洁用品 送水费")));
        // The payout's row is taken to be the one with the highest rowid, the one just written.
        m_db.run(u("UPDATE 现金支出 SET 日期=?, 时间=? WHERE rowid=(SELECT MAX(rowid) FROM 现金支出)"),
                 {fmtDate(m_day), moneyTime()});
    }

    // How a sale of this much is paid: cash in notes, exactly by card or
    // phone, part by card and the rest in cash, or from the member's card.
    QVector<Payment> paymentsFor(Decimal due, const QString& card)
    {
        // One draw of 0..99: under 30 the member's card if its balance covers the due, else
        // falling through; under 45 exact by phone or bank card; under 52 with due over 20 half by
        // bank card rounded down and the rest in cash rounded up, e.g. due 47.30 gives 23 by card
        // and 25 cash; otherwise nothing.
        const int how = m_money.below(100);
        if (!card.isEmpty() && how < 30 && storedvalue::balance(m_db, card) >= due)
            return {Payment{payments::kStoredValue, due, {}}};
        if (how < 45)
            return {Payment{m_money.pick(QList<QString>{u("微信"), u("支付宝"), u("银行卡")}), due, {}}};
        if (how < 52 && due > 20) {
            const Decimal byCard = Decimal(std::floor(due.toDouble() / 2));
            const Decimal rest = due - byCard;
            return {Payment{u("银行卡"), byCard, {}}, Payment{payments::kCash, Decimal(std::ceil(rest.toDouble())), {}}};
        }
        // Empty means the caller keeps its own cash figure.
        return {};
    }

    const DocumentKindDef& kind(const char* name) const { return *DocumentKinds::byName(u(name)); }
    // A live query each call, so it sees the stock the previous documents left.
    Decimal onHand(const QString& code) const { return goodsdata::stockOnHand(m_db, code); }
    // Retail times the rate, 0.7 for a code with no rate such as the weighed goods: 3.40 × 0.66 =
    // 2.244 gives 2.24.
    double cost(const GoodsInfo& g) const { return r2(g.retailPrice.toDouble() * m_costRate.value(g.code, 0.7)); }

    // A goods item, the better sellers more often.
    const GoodsInfo& someGoods()
    {
        const int n = int(m_goods.size());
        // 60% of draws pick only positions divisible by 3 ((below(n/3) × 3) % n), so those goods
        // sell more; with 100 goods that is 0, 3, ..., 96. The rest pick any position.
        return m_goods.at(m_rng.chance(60) ? m_rng.below(std::max(1, n / 3)) * 3 % n : m_rng.below(n));
    }

    DocumentLine line(const GoodsInfo& g, Decimal quantity, Decimal listPrice, Decimal discount = 1)
    {
        // List price to two places, unit price list × discount, amount quantity × unit price: 12
        // at 3.40 with 0.95 gives 3.23 and 38.76.
        DocumentLine l = DocumentLine::fromGoods(g);
        l.side = g.side();
        l.quantity = quantity;
        l.listPrice = listPrice.rounded(2);
        l.discount = discount;
        l.unitPrice = Decimal::product(l.listPrice, discount);
        l.amount = Decimal::product(quantity, l.unitPrice);
        return l;
    }

    struct Money {
        double quantity = 0, list = 0, due = 0;
    };
    static Money totals(const QVector<DocumentLine>& lines)
    {
        Money m;
        for (const DocumentLine& l : lines) {
            m.quantity += l.quantity.toDouble();
            m.list += Decimal::product(l.quantity, l.listPrice, Decimal::Places).toDouble();
            m.due += l.amount.toDouble();
        }
        // The sums are rounded once at the end: quantity to QuantityPlaces, list and due to two
        // places.
        m.quantity = roundHalfAway(m.quantity, Decimal::QuantityPlaces), m.list = r2(m.list), m.due = r2(m.due);
        return m;
    }

    // A priced document (purchase, wholesale) with its money; paid is what
    // was paid at the document.
    QString postTrade(const char* kindName, const QString& party, const QVector<DocumentLine>& lines, double paid,
                      bool hold = false)
    {
        const DocumentKindDef& k = kind(kindName);
        DocumentStore store(m_db, k);
        DocumentToSave d;
        d.number = store.nextNumber();
        d.operatorName = m_office;
        d.lines = lines;
        const Money m = totals(lines);
        // A held document carries nothing paid; otherwise paid is capped at the due, so 欠款金额 is
        // not negative.
        paid = hold ? 0 : r2(std::min(paid, m.due));
        // 优惠金额 is the list total less the due, what the line discounts took off.
        d.header = {{k.party, party},          {u("合计数量"), m.quantity}, {u("运费"), 0.0},
                    {u("合计金额"), m.list},   {u("优惠金额"), r2(m.list - m.due)},
                    {u("应付金额"), m.due},    {u("实付金额"), paid},       {u("欠款金额"), r2(m.due - paid)},
                    {u("备注"), QString()}};
        d.stockExtra.insert(k.party, party);
        if (hold)
            store.hold(d);
        else
            store.post(d);
        // Restamped after posting, at the next time of the day.
        stamp(k, d.number, nextTime());
        count(hold);
        return d.number;
    }

    void count(bool held)
    {
        if (held)
            ++m_summary.held;
        else
            ++m_summary.documents;
    }

    // Purchases of the goods the predicate picks, one document per supplier.
    void purchase(const std::function<double(const GoodsInfo&)>& quantityOf, int paidPercent)
    {
        // A QMap keeps suppliers in key order, so the documents come in a fixed order for a seed.
        QMap<QString, QVector<DocumentLine>> bySupplier;
        for (const GoodsInfo& g : m_goods) {
            const double q = quantityOf(g);
            // A quantity of zero or less leaves the goods item out.
            if (q <= 0)
                continue;
            // Prices from the wholesaler move a little from delivery to delivery.
            const double price = r2(cost(g) * (0.96 + 0.02 * m_rng.below(5)));
            // One line in five at 5% off; expiry 60 to 720 days after the day.
            DocumentLine l = line(g, q, price, m_rng.chance(20) ? 0.95 : 1.0);
            l.expiry = fmtDate(m_day.addDays(m_rng.between(60, 720)));
            bySupplier[g.supplier] << l;
        }
        for (auto it = bySupplier.cbegin(); it != bySupplier.cend(); ++it) {
            // At most 30 lines a document: 70 lines make documents of 30, 30 and 10.
            for (int from = 0; from < it.value().size(); from += 30) {
                const QVector<DocumentLine> part = it.value().mid(from, 30);
                const double due = totals(part).due;
                // With paidPercent chance paid in full, otherwise 0% to 70% of the due in whole
                // yuan.
                const double paid = m_rng.chance(paidPercent) ? due : roundHalfAway(due * 0.1 * m_rng.below(8), 0);
                postTrade("采购入库", it.key(), part, paid);
            }
        }
    }

    void purchaseReturn()
    {
        const GoodsInfo& g = someGoods();
        const int q = m_rng.between(2, 5);
        // Only when at least five more than the quantity are on hand.
        if (onHand(g.code) < q + 5)
            return;
        DocumentLine l = line(g, q, cost(g));
        l.expiry = g.expiry;
        // At cost, paid in full, with the goods item's own expiry.
        postTrade("入库退货", g.supplier, {l}, l.amount.toDouble());
    }

    void retail(bool isReturn)
    {
        RetailSale sale(m_db, m_session);
        sale.setTill(m_till);
        sale.open(isReturn ? u("零售退货") : u("零售"));
        // 35% of sales take a member card; a card the sale refuses drops the sale.
        const bool member = m_rng.chance(35);
        const QString card = member ? m_rng.pick(m_cards) : QString();
        if (member && !sale.enterMember(m_prompt, card))
            return;
        // 4% of sales, never returns, go on credit to a home customer.
        const bool onCredit = !isReturn && m_rng.chance(4);
        if (onCredit)
            sale.setParty(m_rng.pick(m_homeCustomers));
        // A return has one line, a sale 1 to 6; a goods item enterGoods refuses is skipped.
        const int lines = isReturn ? 1 : m_rng.between(1, 6);
        for (int i = 0; i < lines; ++i) {
            const GoodsInfo& g = someGoods();
            const int row = sale.enterGoods(m_prompt, g.code);
            if (row < 0)
                continue;
            const int q = m_rng.chance(70) ? 1 : m_rng.between(2, 4);
            const Decimal inLine = sale.lines()->line(row).quantity;
            // A sale's quantity is set to inLine + q - 1 only while stock covers inLine + q; a
            // return may take any quantity.
            if (!isReturn && q > 1 && onHand(g.code) >= inLine + q)
                sale.changeQuantity(m_prompt, row, (inLine + q - 1).toDouble());
            else if (isReturn && q > 1)
                sale.changeQuantity(m_prompt, row, q);
        }
        if (sale.lines()->lines().isEmpty())
            return;
        if (!isReturn && m_rng.chance(5))
            sale.wholeDiscount(m_prompt, WholeDiscountType::Ratio, 0.95);
        const RetailSale::SettleStart start = sale.beginSettlement(m_prompt);
        if (start.status != RetailSale::SettleStart::Ready)
            return;
        Settlement f = start.figures;
        // On credit 0% to 40% of the due is paid in whole yuan; returns and 40% of sales pay
        // exactly.
        if (onCredit)
            f.paid = Decimal(roundHalfAway(f.due.toDouble() * 0.1 * m_rng.below(5), 0));
        else if (isReturn || m_rng.chance(40))
            f.paid = f.due;
        else
            f.paid = Decimal(std::ceil(f.due.toDouble() / 10.0) * 10.0); // paid in notes, change handed back
        if (!onCredit && !isReturn) {
            // For a sale not on credit a payment split may replace the cash, and paid becomes the
            // sum of its payments.
            f.payments = paymentsFor(f.due, card);
            if (!f.payments.isEmpty()) {
                f.paid = Decimal();
                for (const Payment& p : f.payments)
                    f.paid += p.amount;
            }
        }
        // Number and line count are read before post.
        const QString number = sale.number();
        const int lineCount = int(sale.lines()->lines().size());
        if (sale.post(m_prompt, f).status != RetailSale::PostOutcome::Posted)
            throw DbError(u("演示零售单未能过帐。"), m_prompt.messages.value(m_prompt.messages.size() - 1));
        stamp(sale.kind(), number, nextTime());
        m_summary.retailLines += lineCount;
        count(false);
    }

    void wholesale(bool isReturn)
    {
        QVector<DocumentLine> lines;
        // Returns draw 1 or 2 lines, sales 3 to 8; a goods item drawn twice, or for a sale with
        // less than quantity + 5 on hand, is skipped.
        const int n = isReturn ? m_rng.between(1, 2) : m_rng.between(3, 8);
        QSet<QString> used;
        for (int i = 0; i < n; ++i) {
            const GoodsInfo& g = someGoods();
            const int q = isReturn ? m_rng.between(2, 4) : m_rng.between(6, 24);
            if (used.contains(g.code) || (!isReturn && onHand(g.code) < q + 5))
                continue;
            used.insert(g.code);
            lines << line(g, q, g.wholesalePrice, m_rng.chance(25) ? 0.95 : 1.0);
        }
        if (lines.isEmpty())
            return;
        const double due = totals(lines).due;
        // Returns and 55% of sales paid in full, the rest 0% to 50% in whole yuan.
        const double paid = isReturn || m_rng.chance(55) ? due : roundHalfAway(due * 0.1 * m_rng.below(6), 0);
        postTrade(isReturn ? "批发退货" : "批发销售", m_rng.pick(m_tradeCustomers), lines, paid);
    }

    // A delivery: taken on in the morning (送货中) and, unless it stays on the
    // road, completed or cancelled later the same day.
    void delivery(const QString& outcome)
    {
        QVector<DocumentLine> lines;
        QSet<QString> used;
        for (int i = m_rng.between(2, 5); i > 0; --i) {
            const GoodsInfo& g = someGoods();
            const int q = m_rng.between(1, 4);
            if (used.contains(g.code) || onHand(g.code) < q + 5)
                continue;
            used.insert(g.code);
            lines << line(g, q, g.retailPrice);
        }
        if (lines.isEmpty())
            return;
        const DocumentKindDef& k = kind("配送");
        DocumentStore store(m_db, k);
        const QString customer = m_rng.pick(m_homeCustomers);
        const QVariantMap who = m_db.row(u("SELECT 电话, 地址 FROM 客户 WHERE 名称=?"), {customer});
        const Money m = totals(lines);
        // Free from 50 upward, otherwise a fee of 5.
        const double fee = m.due >= 50 ? 0.0 : 5.0;
        DocumentToSave d;
        d.number = store.nextNumber();
        d.operatorName = m_session.currentUser;
        d.lines = lines;
        d.header = {{u("客户"), customer},
                    {u("客户电话"), who.value(u("电话"))},
                    {u("客户地址"), who.value(u("地址"))},
                    {u("送货人"), m_rng.pick(m_couriers)},
                    {u("送货费"), fee},
                    {u("折扣"), 1.0},
                    {u("合计数量"), m.quantity},
                    {u("合计金额"), m.list},
                    {u("优惠金额"), r2(m.list - m.due)},
                    {u("应付金额"), m.due},
                    {u("实付金额"), m.due},
                    {u("欠款金额"), 0.0},
                    {u("备注"), QString()}};
        const double due = m.due;
        // Profit is the due less cost c; the second argument is not used.
        d.profit = [due](double c, double) { return due - c; };
        d.stockExtra.insert(u("客户"), customer);
        // The same document is posted twice, first as 送货中 and then with the outcome, each 20 to 60
        // minutes later; an empty outcome stops after the first, leaving the delivery on the road.
        // It counts once.
        for (const QString& flow : QStringList{u("送货中"), outcome}) {
            if (flow.isEmpty())
                break;
            d.header.insert(u("流程"), flow);
            store.post(d);
            stamp(k, d.number, nextTime(20, 60));
        }
        count(false);
    }

    void scrap()
    {
        const DocumentKindDef& k = kind("报废");
        QVector<DocumentLine> lines;
        for (int i = m_rng.between(1, 3); i > 0; --i) {
            const GoodsInfo& g = someGoods();
            // Only goods with at least 3 on hand; 1 or 2 scrapped, valued at retail.
            if (onHand(g.code) >= 3)
                lines << line(g, m_rng.between(1, 2), g.retailPrice);
        }
        if (lines.isEmpty())
            return;
        DocumentStore store(m_db, k);
        DocumentToSave d;
        d.number = store.nextNumber();
        d.operatorName = m_office;
        d.lines = lines;
        const Money m = totals(lines);
        d.header = {{u("合计数量"), m.quantity}, {u("合计金额"), m.due}};
        store.post(d);
        stamp(k, d.number, nextTime());
        count(false);
    }

    void stocktake()
    {
        const DocumentKindDef& k = kind("盘点");
        QVector<DocumentLine> lines;
        QSet<QString> used;
        // Twelve draws with duplicates skipped, so at most twelve lines.
        for (int i = 0; i < 12; ++i) {
            const GoodsInfo& g = someGoods();
            if (used.contains(g.code))
                continue;
            used.insert(g.code);
            DocumentLine l = line(g, 0, g.retailPrice);
            // Book quantity is the stock on hand; the count matches it 80% of the time, otherwise
            // 1 or 2 less but not below zero, and the amount follows the count.
            l.bookQuantity = onHand(g.code);
            l.quantity = m_rng.chance(80) ? l.bookQuantity : std::max(Decimal(), l.bookQuantity - m_rng.between(1, 2));
            l.amount = Decimal::product(l.quantity, l.listPrice);
            lines << l;
        }
        DocumentStore store(m_db, k);
        DocumentToSave d;
        d.number = store.nextNumber();
        d.operatorName = m_office;
        d.lines = lines;
        const Money m = totals(lines);
        d.header = {{u("经手人"), m_office}, {u("合计数量"), m.quantity}, {u("合计金额"), m.due}};
        store.post(d);
        stamp(k, d.number, nextTime());
        count(false);
    }

    void wages()
    {
        const RecordKind k = wages::kind([this] { return m_office; });
        for (const QString& name : m_employees) {
            // 2800 to 4200 in steps of 200.
            const int base = 2800 + 200 * m_rng.below(8);
            const QStringList v = {records::proposeCode(m_db, k), name, fmtDate(m_day), m_office,
                                   fmtMoney(double(base)), fmtMoney(300.0), fmtMoney(double(100 * m_rng.below(6))),
                                   fmtMoney(double(50 * m_rng.below(10))), fmtMoney(0.0), fmtMoney(100.0), fmtMoney(0.0),
                                   fmtMoney(double(m_rng.chance(15) ? 50 : 0)),
                                   u("%1月工资").arg(m_day.addMonths(-1).month())};
            if (records::save(m_db, m_prompt, k, v, 0) != -1)
                throw DbError(u("演示工资未能保存。"), name);
        }
    }

    // The simulated day and time, for the logic that reads a clock.
    struct DayClock : Clock {
        const Builder* b = nullptr;
        QDateTime now() const override
        {
            // Seconds are always zero here.
            return QDateTime(b->m_day, QTime(b->m_minute / 60, b->m_minute % 60));
        }
    };

    // The audit log of a day's opening: the logins, now and then after a
    // wrong password.
    void auditOpening(int i)
    {
        // Logins come just before the clock's time: a failed one 120 s before on days with i % 4
        // == 2, the cashier 60 s before, the office user at the opening.
        const QDateTime open = m_clock.now();
        const QString cashier = m_session.currentUser;
        if (i % 4 == 2)
            AuditLog::add(m_db, cashier, AuditLog::kLoginFailed, u("密码错误（第1次）"), open.addSecs(-120));
        AuditLog::add(m_db, cashier, AuditLog::kLogin, QString(), open.addSecs(-60));
        if (m_office != cashier)
            AuditLog::add(m_db, m_office, AuditLog::kLogin, QString(), open);
    }

    // A line taken off a sale, a discount changed or a sale cleared at the
    // till during the day (the goods chosen without the random numbers, so
    // the trade stays as it was).
    void auditTill(int i)
    {
        const QString cashier = m_session.currentUser;
        // Chosen as (i × 7) mod the goods count, with no random draw.
        const GoodsInfo& g = m_goods.at((i * 7) % m_goods.size());
        const QString price = g.retailPrice.toString();
        // Day 3 gets both: 3 % 3 == 0 and 3 % 7 == 3.
        if (i % 3 == 0)
            AuditLog::add(m_db, cashier, AuditLog::kTillLineDeleted,
                          u("零售：%1 %2 数量 1.00 金额 %3").arg(g.code, g.name, price));
        if (i % 7 == 3)
            AuditLog::add(m_db, cashier, AuditLog::kTillCleared, u("零售：2 行 金额 %1").arg(price));
    }

    // Pays off debts: a few parties of the side, each settling its oldest
    // open documents in full or in part with one payment or receipt.
    void settle(const SettlementSide& side, int parties)
    {
        DebtSettlement s(m_db, side, m_office, m_clock);
        QStringList open;
        // Parties owed on documents dated before the day, each once.
        for (const SettlementLine& l : s.openDocuments(QString()))
            if (l.owed > 0 && l.date < fmtDate(m_day) && !open.contains(l.party))
                open << l.party;
        for (int p = 0; p < parties && !open.isEmpty(); ++p) {
            // Drawn and removed, so no party is settled twice in one call.
            s.chooseParty(open.takeAt(m_rng.below(int(open.size()))));
            s.startNew();
            s.setMethod(m_rng.chance(50) ? u("转账") : u("现金"));
            int settled = 0;
            // Up to four rows per party, 70% in full, otherwise half rounded to whole yuan but at
            // least 0.01.
            for (int row = 0; row < s.lineCount() && settled < 4; ++row) {
                const SettlementLine& l = s.line(row);
                if (l.owed <= 0 || l.date >= fmtDate(m_day))
                    continue;
                const double owed = l.owed.toDouble();
                const double amount = m_rng.chance(70) ? owed : std::max(0.01, roundHalfAway(owed / 2, 0));
                if (amount <= owed && s.setAmount(row, Decimal(amount), m_prompt))
                    ++settled;
            }
            // Moves the day's clock on; s was given m_clock.
            nextTime();
            // Counted only when a row was set and the save went through.
            if (settled && s.saveNow(m_prompt) == DebtSettlement::SaveResult::Saved)
                count(false);
        }
    }

    // The held documents a shop has at the end of a day.
    void heldDocuments()
    {
        RetailSale sale(m_db, m_session);
        sale.open(u("零售"));
        // Three goods, then two scale codes, apples at 1236 g and rice at 2505 g, only when at
        // least three weighed goods exist.
        for (int i = 0; i < 3; ++i)
            sale.enterGoods(m_prompt, someGoods().code);
        // Two bags from the scale: apples and rice, weighed in grams.
        if (m_weighed.size() >= 3) {
            sale.enterGoods(m_prompt, scaleCode(m_weighed[0].code, 1236));
            sale.enterGoods(m_prompt, scaleCode(m_weighed[2].code, 2505));
        }
        const QString number = sale.number();
        // Held only when it has lines.
        if (!sale.lines()->lines().isEmpty() && sale.hold(m_prompt)) {
            stamp(sale.kind(), number, nextTime());
            count(true);
        }
        const GoodsInfo& g = someGoods();
        // A held purchase of 24 at cost and a held wholesale of 10; postTrade records nothing paid
        // for them.
        postTrade("采购入库", g.supplier, {line(g, 24, cost(g))}, 0, true);
        const GoodsInfo& w = someGoods();
        postTrade("批发销售", m_rng.pick(m_tradeCustomers), {line(w, 10, w.wholesalePrice)}, 0, true);
    }

    void trade()
    {
        const QDate first = m_o.lastDay.addDays(1 - m_o.days);
        for (int i = 0; i < m_o.days; ++i) {
            m_day = first.addDays(i);
            // Each day starts at 07:30.
            m_minute = 7 * 60 + 30;
            openShift();
            auditOpening(i);
            if (i == 0) {
                // The first day stocks every goods item with 30 to 90, 70% paid in full; every
                // fifth day after restocks goods under 20 with 40 to 80 at 75%.
                purchase([this](const GoodsInfo&) { return double(m_rng.between(30, 90)); }, 70);
            } else if (i % 5 == 0) {
                purchase([this](const GoodsInfo& g) { return onHand(g.code) < 20 ? double(m_rng.between(40, 80)) : 0.0; },
                         75);
            }
            // Wages on the 5th of a month, but not on the first day.
            if (m_day.day() == 5 && i > 0)
                wages();
            const bool weekend = m_day.dayOfWeek() >= 6;
            // retailPerDay 30 on a Saturday gives 30 + 10, then 2 more or less.
            const int sales = m_o.retailPerDay + (weekend ? m_o.retailPerDay / 3 : 0) + m_rng.between(-2, 2);
            for (int s = 0; s < sales; ++s) {
                retail(false);
                // Wholesale, till audit and delivery come at fixed points of the day's sales;
                // deliveries run on even days after the first and on the last, the last one left
                // on the road and those on days divisible by 9 cancelled.
                if (s == sales / 2 && i % 3 == 1)
                    wholesale(false);
                if (s == sales / 4)
                    auditTill(i);
                if (s == sales / 3 && i > 0 && (i % 2 == 0 || i == m_o.days - 1))
                    delivery(i == m_o.days - 1 ? QString() : (i % 9 == 0 ? u("交易取消") : u("交易完成")));
            }
            // Fixed cycles by day index: a return on odd days, wholesale returns, purchase
            // returns, scrap, stocktakes, weekly settlements, top-ups on even days and payouts
            // every fourth day.
            if (i % 2 == 1)
                retail(true);
            if (i % 13 == 7)
                wholesale(true);
            if (i % 11 == 6)
                purchaseReturn();
            if (i % 15 == 9)
                scrap();
            if (i % 30 == 14)
                stocktake();
            if (i % 7 == 6) {
                settle(SettlementSides::supplier(), 3);
                settle(SettlementSides::customer(), 3);
            }
            if (i % 2 == 0)
                topUp();
            if (i % 4 == 3)
                payout();
            if (i == m_o.days - 1) {
                // Last of all, so the month before is the same with or without it.
                purchaseWeighed();
                if (m_o.heldDocuments)
                    heldDocuments();
            }
            // The last day's shift is still open: the till is at work.
            if (i < m_o.days - 1)
                closeShift();
        }
    }

    Database& m_db;
    // A copy of the options, read throughout.
    Options m_o;
    SeededRandom m_rng;
    // The counter's money draws from its own sequence: the shop's documents
    // stay those of the same seed without it.
    SeededRandom m_money;
    FixedPrompt m_prompt;
    Session m_session;
    QString m_office;
    QList<GoodsInfo> m_goods;
    QList<GoodsInfo> m_weighed; // sold by weight (kg)
    // Cost rate by goods code, filled in goods.
    QHash<QString, double> m_costRate;
    QStringList m_tradeCustomers, m_homeCustomers, m_employees, m_couriers, m_cards;
    // Invalid until trade sets it; the audit time source checks that.
    QDate m_day;
    // Minutes since midnight on m_day.
    int m_minute = 0;
    QString m_till = payments::tillId();
    QString m_shift; // the day's shift
    DayClock m_clock;
    Summary m_summary;
};

} // namespace

Summary makeShop(Database& db, const Options& options)
{
    // A fresh Builder for each call, run once.
    return Builder(db, options).run();
}

} // namespace merxa::demo
