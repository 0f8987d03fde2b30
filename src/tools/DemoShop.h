#pragma once
// The demo shop: a small supermarket that has traded for two months, made
// through the program's own logic so that every screen, history, report and
// statistic has something true to show. Master data (categories, brands,
// units, suppliers, customers, employees, goods, member types, members,
// users) goes through the record logic; every document is posted through
// the document store or the till's sale logic, in the order a shop works:
// purchases first, then sales, returns, wholesale, deliveries (送货中 →
// 交易完成 or 交易取消), scrap, stocktakes, wages, settlements of debts,
// and a few held documents on the last day. The same seed and the same
// last day give the same shop.
//
// The documents are written on the day they belong to: a posting stores
// today's date, and the generator stamps each document with its simulated
// day and time right after posting it, in the same transaction, so that
// the posting order is the order of (日期, 时间).
#include <QDate>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;

namespace demo {

struct Login {
    QString name;
    QString password; // given by the caller; stored only as its hash
};

struct Options {
    QDate lastDay;           // the shop's today (the caller's Clock)
    int days = 61;           // days of trading, ending on lastDay
    int retailPerDay = 24;   // retail sales a day (weekends a third more)
    int goodsPerSection = 12; // goods of each shelf section (24 sections)
    unsigned seed = 20261213;
    Login admin;             // a user with every right
    Login cashier;           // a user with the till's rights
    bool heldDocuments = true; // leave a few held documents on the last day
};

struct Summary {
    int goods = 0;
    int members = 0;
    int documents = 0;      // posted documents of every kind
    int held = 0;
    int retailLines = 0;
};

// Fills an open database that holds no goods yet; throws DbError on a
// database failure and std::runtime_error when the database already holds a
// shop. One transaction: all or nothing.
Summary makeShop(Database& db, const Options& options);

} // namespace demo
} // namespace merxa
