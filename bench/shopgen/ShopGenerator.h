#pragma once
// A synthetic supermarket for benchmarks: a deep category tree, brands,
// units, suppliers, customers, employees and a large catalogue with
// realistic Chinese names and valid EAN-13 codes. The same seed gives the
// same shop.
#include <QDate>
#include <QString>

namespace merxa {

class Database;

struct ShopSize {
    int goods = 300000;
    int brands = 200;
    int units = 30;
    int suppliers = 500;
    int customers = 2000;
    int employees = 200;
    unsigned seed = 20240601;
};

struct ShopSummary {
    int categories = 0;
    int depth = 0;
    int goods = 0;
};

// Fills an open database (its master tables emptied first).
ShopSummary generateShop(Database& db, const ShopSize& size = {});

// Opens dataDir/pos.mdb, creating and filling it when it is missing or
// holds fewer goods than asked; returns false with a message otherwise.
bool ensureShop(Database& db, const QString& dataDir, const ShopSize& size, QString* error);

// A year of retail trade ending on lastDay, written straight into 零售单 and
// 零售单明细 in one transaction (posted, with cost and profit, one in thirty
// documents a return): documents of linesPer lines until the line table
// holds lines rows. The lines copy the goods columns (brand, category...) of
// a sample of the catalogue, so statistics and reports group them as a
// shop's would. Nothing is added when the table already holds that many.
// Returns the line count.
qint64 growRetailYear(Database& db, qint64 lines, int linesPer, const QDate& lastDay, unsigned seed = 20261213);
// Gives every goods item a 库存 row (1,000,000 at 70% of its 零售价) when
// 库存 is empty, so that every scan and every document finds stock.
void stockEverything(Database& db);

// The EAN-13 code of a 12-digit body (the check digit appended).
QString ean13(const QString& body12);

} // namespace merxa
