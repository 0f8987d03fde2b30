#pragma once
// The daily sales e-mail as it is sent: the day's totals of the three sales
// channels from the statistics, put into the mail that output/DailyMail
// composes and hands to the SMTP server.
#include "output/DailyMail.h"

namespace merxa {

// The three channels' totals of a day, posted lines only; delivery lines
// count only when the delivery is complete; return lines count negative.
// The quantity is rounded to a whole number after each line, halves to
// even. The day's statistics (reports/Statistics.h) without grouping.
QList<ChannelTotal> channelTotals(Database& db, const QString& date);

// Sends the day's sales mail: true when the server took it, false on any
// failure (nothing is shown). "st.txt" is written in the data folder.
bool SendEMail(Database& db, const QDateTime& now = QDateTime::currentDateTime(), QString* error = nullptr,
               MailFailure* failure = nullptr);

} // namespace merxa
