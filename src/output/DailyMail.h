#pragma once
// The daily sales e-mail's parts: one day's retail, wholesale and delivery
// totals in the body and the day's sold lines as "st.txt" attached, sent
// through the SMTP account of the system settings. The totals come from the
// statistics; reports/SalesMail puts the parts together and sends the mail.
#include "core/Decimal.h"
#include "core/Payments.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;

struct MailSettings {
    QString recipient;
    QString sender;
    QString user;
    QString password;
    QString host;
    int port = 25;
    QString security; // "无", "STARTTLS" or "SSL"
    bool previousDay = false;
    bool currentDay = true;
};

// The mail settings of 系统设置 with the password unsealed. Throws DbError
// or SecretBox::Error.
MailSettings loadMailSettings(Database& db);

// The day reported: the current day when 当天 is chosen, else the previous
// day when 前天 is chosen, else empty.
QString reportDate(const MailSettings& s, const QDate& today);

// One sales channel's totals of the day.
struct ChannelTotal {
    QString channel; // "零售", "批发销售", "配送"
    Decimal quantity;
    Decimal amount;
    Decimal cost;
    Decimal profit;
};

// A number in its shortest plain decimal form ("3", "0.5", "12.35").
QString plainNumber(double value);

// The mail's subject and body (lines ending CR LF). The day's takings per
// payment method, when there are any, follow the channels.
QString mailSubject(const QString& date);
QString mailBody(const QString& date, const QTime& now, const QList<ChannelTotal>& totals,
                 const QVector<Payment>& takings = {});

// The text of "st.txt": the day's retail, delivery and wholesale lines.
QString salesListText(Database& db, const QString& date);

// A complete MIME message with the body and one text attachment.
QByteArray mimeMessage(const MailSettings& s, const QString& subject, const QString& body,
                       const QString& attachmentName, const QByteArray& attachment, const QDateTime& now);

// Why a sending failed, where the shop owner can do something about it.
enum class MailFailure {
    None,
    Other,              // see the error text
    LoginRefused,       // the server refused the user name or password
    NoServer,           // no server answered at the address and port
    CertificateUntrusted, // the server's certificate was not trusted
    PasswordSealed,     // the stored password cannot be unsealed on this computer
};

// The sentence that says which failure it was; empty for None and Other.
QString mailFailureText(MailFailure failure);

// Hands a message to the SMTP server of the settings (user name and password,
// STARTTLS or SSL when chosen). On failure returns false with the reason in
// *error (and its kind in *failure). The user interface keeps running while
// the server answers.
bool smtpSend(const MailSettings& s, const QByteArray& message, QString* error, MailFailure* failure = nullptr);

} // namespace merxa
