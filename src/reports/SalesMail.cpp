/*
 * Builds and sends the daily sales mail. channelTotals reads the single ungrouped statistics row
 * for a date and turns it into one total per sales kind. SendEMail loads the mail settings and
 * picks the report date. It composes the body from those totals and the day's takings, writes the
 * sales list to st.txt, and passes the same bytes as the attachment to smtpSend. A static flag
 * stops a second call from starting while one is in progress.
 */
#include "reports/SalesMail.h"

#include "reports/Statistics.h"
#include "store/Database.h"
#include "store/SecretBox.h"

#include <QDir>
#include <QSaveFile>

namespace merxa {

QList<ChannelTotal> channelTotals(Database& db, const QString& date)
{
    // The day's statistics without grouping: the same sums, filters and
    // rounding as the statistics panels, returns counted negative.
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // With an empty grouping the statistics have one key, so one row comes back; rows.value(0)
    // would give a default row of zero sums if none did.
    const QVector<stats::StatisticsRow> rows = stats::computeStatistics(db, QString(), stats::Period::day(day));
    QList<ChannelTotal> out;
    // One entry per sales kind, in salesKinds() order, labelled with that kind's document kind.
    for (int i = 0; i < stats::KindCount; ++i) {
        const stats::KindSums& k = rows.value(0).kinds[i];
        out << ChannelTotal{stats::salesKinds()[i].documentKind, k.quantity, k.amount, k.cost, k.profit};
    }
    return out;
}

bool SendEMail(Database& db, const QDateTime& now, QString* error, MailFailure* failure)
{
    MailFailure kind = MailFailure::Other;
    // A sending still waiting for its server is not started twice.
    static bool busy = false;
    QString why;
    bool ok = false;
    if (busy) {
        why = QStringLiteral("上一封邮件还在发送。");
    } else {
        busy = true;
        try {
            const MailSettings s = loadMailSettings(db);
            const QString date = reportDate(s, now.date());
            if (date.isEmpty()) {
                why = QStringLiteral("没有选择发送哪一天的销售清单。");
            } else {
                const QString body = mailBody(date, now.time(), channelTotals(db, date),
                                              payments::takings(db, QStringLiteral("日期=?"), {date}));
                const QByteArray list = salesListText(db, date).toUtf8();
                // QSaveFile replaces st.txt only on commit, so a failed write leaves the earlier
                // file intact. The mail is sent only after the whole list is written.
                QSaveFile f(QDir(db.dataDir()).filePath(QStringLiteral("st.txt")));
                if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size() || !f.commit())
                    why = QStringLiteral("无法写入 st.txt：%1").arg(f.errorString());
                else
                    ok = smtpSend(s, mimeMessage(s, mailSubject(date), body, QStringLiteral("st.txt"), list, now),
                                  &why, &kind);
            }
        } catch (const DbError& e) {
            why = e.message();
        } catch (const SecretBox::Error& e) {
            why = e.message();
            // This failure kind lets the caller tell a SecretBox error apart from other failures.
            kind = MailFailure::PasswordSealed;
        }
        busy = false;
    }
    // error is written only on failure, while failure is set on every call that passes it: None
    // when the send succeeds.
    if (!ok && error)
        *error = why;
    if (failure)
        *failure = ok ? MailFailure::None : kind;
    return ok;
}

} // namespace merxa
