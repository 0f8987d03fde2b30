// Posts retail sales and returns through the till's logic, one after the
// other as fast as it can, until it is killed. Prints "ready" once the
// database is open and "posted <单号>" after every posting.
//   till_poster DATA_DIR
#include "TillPosting.h"

#include "core/Session.h"
#include "frontdesk/FixedPrompt.h"
#include "frontdesk/RetailSale.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <cstdio>

using namespace merxa;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Database db;
    const auto st = db.open(QString::fromLocal8Bit(argv[1]));
    if (st != Database::OpenStatus::Opened) {
        std::fprintf(stderr, "%s\n", qPrintable(db.openError()));
        return 2;
    }
    Session session;
    session.currentUser = QStringLiteral("收银员");
    FixedPrompt prompt;
    RetailSale sale(db, session);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int d = 0;; ++d) {
        sale.open(test::postingIsReturn(d) ? QStringLiteral("零售退货") : QStringLiteral("零售"));
        const int n = test::postingSequence(sale.number());
        for (int i = 0; i < test::postingLineCount(n); ++i) {
            const int row = sale.enterGoods(prompt, test::postingLineCode(n, i));
            if (row < 0 || !sale.changeQuantity(prompt, row, test::postingLineQuantity(n, i))) {
                std::fprintf(stderr, "line refused: %s\n", qPrintable(prompt.messages.join(u' ')));
                return 3;
            }
        }
        Settlement figures = sale.beginSettlement(prompt).figures;
        figures.paid = figures.due;
        const RetailSale::PostOutcome out = sale.post(prompt, figures);
        if (out.status != RetailSale::PostOutcome::Posted) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(prompt.messages.join(u' ')));
            return 3;
        }
        std::printf("posted %s\n", qPrintable(out.receipt.number));
        std::fflush(stdout);
    }
}
