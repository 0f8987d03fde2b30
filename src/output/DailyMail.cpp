/*
 * Produces and sends the daily sales mail. loadMailSettings reads the stored SMTP settings and
 * unseals the password, and reportDate picks today or yesterday. mailBody and salesListText write
 * the tab-separated totals and the per-channel sales lines, and mimeMessage wraps them as a UTF-8
 * text part with the list as an attachment. smtpSend hands that message to libcurl on a helper
 * thread while the caller's event loop keeps running. mailFailureText turns the classified failure
 * into advice for the user.
 */
#include "output/DailyMail.h"

#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/SecretBox.h"
#include "store/SettingsStore.h"
#include "store/Utf8.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <functional>
#include <cmath>
#include <curl/curl.h>
#include <thread>

namespace merxa {

namespace {

// A NULL 挂单 counts as not held, so only rows marked 'Y' are left out.
const QString kHeld = QStringLiteral("COALESCE(挂单,'N')<>'Y'");

// A sales channel of the mail: a kind of the document kinds table that
// counts as sales.
struct Channel {
    QString name;       // as the mail names it
    QString table;      // detail table
    QString listTitle;  // section title in st.txt
    QString listPrice;  // the list price column
    bool completedOnly; // only finished deliveries count
};

// In the order of the kinds table (the order of the sales list).
QList<Channel> listChannels()
{
    // Only kinds with a positive salesChannel become channels, and they keep the kinds table's
    // order.
    QList<Channel> out;
    for (const DocumentKindDef& k : DocumentKinds::all())
        if (k.salesChannel > 0)
            out << Channel{k.name, k.lineTable, k.lineTable + QStringLiteral("："), k.listPriceColumn,
                           k.salesOnlyCompleted};
    return out;
}

QString noBreaks(QString s)
{
    // Removing CR and LF keeps a setting or name from starting a new header line.
    return s.remove(u'\r').remove(u'\n').trimmed();
}

QString text(const QVariantMap& r, const char* column)
{
    return r.value(s(column)).toString().trimmed();
}

// A stored number or text as it reads, trimmed.
QString plainValue(const QVariant& v)
{
    // Doubles go through plainNumber, so the list shows 3 rather than 3.0 or an exponent.
    if (v.typeId() == QMetaType::Double)
        return plainNumber(v.toDouble());
    return v.toString().trimmed();
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Each line holds at most 76 base64 characters, the MIME line limit, and ends in CRLF.
    for (int i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

// RFC 2047 encoded words of at most 45 bytes of UTF-8 each.
QByteArray encodedWords(const QString& s)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (int i = 0; i < s.size();) {
        // A surrogate pair is taken whole, so a character's UTF-8 is never split across two words.
        const int len = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const QByteArray c = s.mid(i, len).toUtf8();
        // 45 bytes encode to 60 base64 characters. With the 12 characters of "=?UTF-8?B?" and
        // "?=", each word is 72 characters, within the 75 the standard allows; three-byte Chinese
        // characters give 15 per word.
        if (chunk.size() + c.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += c;
        i += len;
    }
    // An empty text still yields one empty encoded word.
    if (!chunk.isEmpty() || words.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    QByteArray out;
    for (int i = 0; i < words.size(); ++i)
        out += (i ? "\r\n " : "") + words[i];
    return out;
}

QStringList addresses(const QString& list)
{
    QStringList out;
    for (const QString& a : list.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts))
        out << a;
    return out;
}

size_t readChunk(char* buffer, size_t size, size_t count, void* userdata)
{
    // userdata holds the message and how much of it has been sent; returning 0 once all of it is
    // sent ends the upload.
    auto* src = static_cast<std::pair<const QByteArray*, qsizetype>*>(userdata);
    const qsizetype left = src->first->size() - src->second;
    const qsizetype n = qMin<qsizetype>(left, qsizetype(size * count));
    memcpy(buffer, src->first->constData() + src->second, size_t(n));
    src->second += n;
    return size_t(n);
}

// Runs work on a helper thread while the caller's event loop keeps the
// windows painting and answering.
void runKeepingUiAlive(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or when called off the application's thread, the work runs directly.
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::thread t([&] {
        work();
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    // The timer checks the flag every 20 ms and ends the local loop once the work is done.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(20);
    // The loop is skipped when the work finished before it could start.
    if (!done)
        loop.exec();
    // Joining after the loop keeps work and done, which the thread references, alive until the
    // thread has finished.
    t.join();
}

} // namespace

MailSettings loadMailSettings(Database& db)
{
    const QVariantMap r = SettingsStore(db).load();
    MailSettings s;
    s.recipient = text(r, "邮箱收件人");
    s.sender = text(r, "邮箱发件人");
    s.user = text(r, "邮箱用户名");
    const QString sealed = r.value(QStringLiteral("邮箱密码")).toString();
    // "无" stands for no password; anything else is unsealed with SecretBox.
    s.password = sealed == QStringLiteral("无") ? QString() : SecretBox::open(sealed);
    s.host = text(r, "邮箱SMTP");
    s.port = text(r, "邮箱端口").toInt();
    // An empty or non-numeric port reads as 0; that value, or any port outside 1–65535, falls back
    // to 25.
    if (s.port <= 0 || s.port > 65535)
        s.port = 25;
    s.security = text(r, "邮箱加密方式");
    s.previousDay = text(r, "自动发送前天清单") == QStringLiteral("Y");
    s.currentDay = text(r, "自动发送当天清单") == QStringLiteral("Y");
    return s;
}

QString reportDate(const MailSettings& s, const QDate& today)
{
    // The current day wins when both options are set; an empty result means no automatic mail.
    if (s.currentDay)
        return fmtDate(today);
    if (s.previousDay)
        return fmtDate(today.addDays(-1));
    return {};
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen significant digits, as a person reads the value; no exponent.
    QString s = QString::number(value, 'g', 15);
    // For example, 1e20 prints as "1e+20" under 'g'. The decimals asked for are 15-1-20, clamped
    // to 0, giving "100000000000000000000". For 1.5e-7 they are 15-1-(-7)=21, and trailing zeros
    // are then dropped, leaving "0.00000015".
    if (s.contains(u'e')) {
        s = QString::number(value, 'f', qMax(0, 15 - 1 - int(std::floor(std::log10(std::fabs(value))))));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    // A negative zero prints as "-0" and is shown as 0.
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

QString mailSubject(const QString& date)
{
    return date + QStringLiteral("销售数据");
}

QString mailBody(const QString& date, const QTime& now, const QList<ChannelTotal>& totals,
                 const QVector<Payment>& takings)
{
    const QString crlf = QStringLiteral("\r\n");
    QString b = QString(25, u'-') + date + u' ' + now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("销售数据")
                + QString(27, u'-') + crlf;
    b += crlf;
    b += QStringLiteral("销售方式\t销售数量\t销售金额\t成本金额\t利润额") + crlf;
    for (const ChannelTotal& t : totals)
        b += QStringList{t.channel, t.quantity.toText(), t.amount.toText(), t.cost.toText(), t.profit.toText()}
                 .join(u'\t')
             + crlf;
    // The payments section appears only when there were takings.
    if (!takings.isEmpty()) {
        b += crlf + QStringLiteral("付款方式\t实收金额") + crlf;
        for (const Payment& p : takings)
            b += p.method + u'\t' + p.amount.toText() + crlf;
    }
    return b;
}

QString salesListText(Database& db, const QString& date)
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = crlf + date + QStringLiteral(" 销售清单") + crlf + crlf + crlf;
    bool first = true;
    for (const Channel& c : listChannels()) {
        const Channel* ch = &c;
        if (!first)
            out += crlf;
        first = false;
        out += ch->listTitle + crlf + crlf;
        out += QStringList{QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("商品编号"),
                           QStringLiteral("商品名称"), QStringLiteral("商品类别"), QStringLiteral("商品规格"),
                           QStringLiteral("商品单位"), QStringLiteral("商品品牌"), QStringLiteral("数量"),
                           ch->listPrice, QStringLiteral("折扣"), QStringLiteral("折后单价"), QStringLiteral("金额"),
                           QStringLiteral("成本价"), QStringLiteral("成本金额"), QStringLiteral("利润额")}
                   .join(u'\t')
               + crlf;
        const QList<QVariantMap> rows =
            db.rows(QStringLiteral("SELECT * FROM %1 WHERE 日期=? AND %2").arg(ch->table, kHeld), {date});
        for (const QVariantMap& r : rows) {
            QStringList f;
            f << text(r, "单号");
            // Only the first ten characters are read as a date, so a stored date with a time shows
            // as the date alone; an unreadable date is shown as stored.
            const QDate d = QDate::fromString(text(r, "日期").left(10), QStringLiteral("yyyy-MM-dd"));
            f << (d.isValid() ? fmtDate(d) : text(r, "日期"));
            for (const char* c : {"商品编号", "商品名称", "商品类别", "商品规格", "商品单位", "商品品牌"})
                f << text(r, c);
            f << plainValue(r.value(QStringLiteral("数量")));
            // The list price column differs per channel; the header names the same column.
            f << fmtMoney(r.value(ch->listPrice));
            for (const char* c : {"折扣", "折后单价", "金额", "成本价", "成本金额", "利润额"})
                f << fmtMoney(r.value(s(c)));
            out += f.join(u'\t') + crlf;
        }
    }
    return out;
}

QByteArray mimeMessage(const MailSettings& s, const QString& subject, const QString& body,
                       const QString& attachmentName, const QByteArray& attachment, const QDateTime& now)
{
    // A fresh random boundary for each message keeps it from matching any line of the base64
    // parts.
    const QByteArray boundary = "=_merxa_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QString sender = noBreaks(s.sender);
    QString domain = sender.section(u'@', 1);
    // The Message-ID domain comes from the sender's address, or from a fixed local name when the
    // address has none.
    if (domain.isEmpty())
        domain = QStringLiteral("merxa.localdomain");
    const QByteArray name = noBreaks(attachmentName).toUtf8();
    QByteArray m;
    m += "Date: " + now.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + sender.toUtf8() + ">\r\n";
    QStringList to;
    for (const QString& a : addresses(s.recipient))
        to << QStringLiteral("<%1>").arg(a);
    m += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + encodedWords(noBreaks(subject)) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(body.toUtf8());
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8; name=\"" + name + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    m += base64Lines(attachment);
    m += "--" + boundary + "--\r\n";
    return m;
}

QString mailFailureText(MailFailure failure)
{
    // Returns empty text for None and Other.
    switch (failure) {
    case MailFailure::LoginRefused:
        return QStringLiteral("邮件服务器拒绝了登录：请检查邮箱用户名和密码。");
    case MailFailure::NoServer:
        return QStringLiteral("没有邮件服务器应答：请检查 SMTP 服务器地址、端口和网络。");
    case MailFailure::CertificateUntrusted:
        return QStringLiteral("邮件服务器的证书不被信任。");
    case MailFailure::PasswordSealed:
        return QStringLiteral("保存的邮箱密码在这台电脑上无法解开：请在“系统设置”中重新输入邮箱密码。");
    case MailFailure::None:
    case MailFailure::Other:
        break;
    }
    return {};
}

namespace {

MailFailure failureOf(CURLcode rc)
{
    // Groups libcurl codes into a refused login, no usable answer from the host (unresolved,
    // unreachable, timed out, broken or odd replies) and an untrusted certificate; every other
    // code is Other.
    switch (rc) {
    case CURLE_LOGIN_DENIED:
        return MailFailure::LoginRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        return MailFailure::NoServer;
    case CURLE_PEER_FAILED_VERIFICATION:
        return MailFailure::CertificateUntrusted;
    default:
        return MailFailure::Other;
    }
}

} // namespace

bool smtpSend(const MailSettings& s, const QByteArray& message, QString* error, MailFailure* failure)
{
    // Any early return reports Other, until a send succeeds or a libcurl code is classified.
    if (failure)
        *failure = MailFailure::Other;
    // libcurl's global setup runs once per process, on the first send; if it failed, every send
    // reports incomplete settings.
    static const bool inited = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const QStringList rcpt = addresses(s.recipient);
    if (!inited || s.host.isEmpty() || s.sender.isEmpty() || rcpt.isEmpty()) {
        *error = QStringLiteral("邮件设置不完整。");
        return false;
    }
    // "SSL" uses the smtps scheme, with TLS from the start; "STARTTLS" below demands an upgrade of
    // a plain connection; any other value sends without TLS.
    const bool ssl = s.security == QStringLiteral("SSL");
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"), noBreaks(s.host))
                               .arg(s.port)
                               .toUtf8();
    const QByteArray from = "<" + noBreaks(s.sender).toUtf8() + ">";
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    QList<QByteArray> rcptBytes;
    for (const QString& a : rcpt)
        rcptBytes << ("<" + a.toUtf8() + ">");

    // The URL, addresses, credentials and errbuf live in this frame, which outlasts the helper
    // thread because runKeepingUiAlive joins it before returning.
    CURLcode rc = CURLE_OK;
    char errbuf[CURL_ERROR_SIZE] = {};
    runKeepingUiAlive([&] {
        CURL* curl = curl_easy_init();
        if (!curl) {
            rc = CURLE_FAILED_INIT;
            return;
        }
        curl_slist* list = nullptr;
        for (const QByteArray& a : rcptBytes)
            list = curl_slist_append(list, a.constData());
        std::pair<const QByteArray*, qsizetype> src{&message, 0};
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        // NOSIGNAL keeps libcurl from using signals, since it runs on a helper thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
        // A login is attempted only when a user name is set.
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        if (s.security == QStringLiteral("STARTTLS"))
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, list);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &src);
        // Upload mode with the exact size makes libcurl read the message through readChunk as the
        // body of the mail.
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
        rc = curl_easy_perform(curl);
        curl_slist_free_all(list);
        curl_easy_cleanup(curl);
    });
    if (rc != CURLE_OK) {
        *error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        if (failure)
            *failure = failureOf(rc);
        return false;
    }
    if (failure)
        *failure = MailFailure::None;
    return true;
}

} // namespace merxa
