#pragma once
// The system settings window's logic: the row 'NO1' of 系统设置 shown as the
// window's controls, checked and saved, and the daily sales mail sent on
// demand.
#include <QObject>
#include <QString>
#include <QStringList>

namespace merxa {

class Clock;
class Database;
class Prompt;

struct SettingsForm {
    // texts[1]..texts[12]: the boxes Text1(1)..Text1(12); texts[0] is unused.
    // texts[4], the mail password, is only ever typed: it is never loaded.
    QString texts[13];
    QString smtp;           // Combo1
    QString receiptPrinter; // Combo2
    QString reportPrinter;  // Combo3
    int paperWidth = 80;    // cboPaperWidth: receipt paper, 58 or 80 mm
    // cboPrintReceipt 打印小票: the till prints a receipt after a sale; only
    // with a receipt printer chosen (否 otherwise, whatever is asked).
    bool printReceipt = false;
    // cboLanding 登录后打开: where a user who may open both starts.
    QString landing = QStringLiteral("商品信息");
    bool autoMail = false;    // Check1
    bool previousDay = false; // Option1
    bool currentDay = true;   // Option2
    bool autoUpgrade = true;  // Check2
    QString port = QStringLiteral("25");
    QString security = QStringLiteral("无");
    // A password is stored: an empty password box keeps it.
    bool passwordStored = false;
    // The payment methods the till offers, in order (付款方式); empty
    // leaves the stored list as it is. 现金 and 储值卡 always stay.
    QStringList paymentMethods;
};

class SettingsLogic : public QObject {
    Q_OBJECT
public:
    // The mail sent on demand reports the day of the clock.
    SettingsLogic(Database& db, Prompt& prompt, const Clock& clock, QObject* parent = nullptr);

    // The SMTP servers offered, the first preset.
    static QStringList smtpPresets();
    // Connection security choices and the port each one usually takes.
    static QStringList securityChoices();
    static QString usualPort(const QString& security);
    // The choices of 登录后打开: 商品信息, 前台零售.
    static QStringList landingChoices();
    // Whether a receipt printer box's text names a printer.
    static bool printerChosen(const QString& printer);

    // The window's texts before anything is read.
    static SettingsForm defaultForm();
    // The stored settings (the defaults when there is no row 'NO1'); the
    // printer boxes start with the first installed printer.
    SettingsForm load(const QStringList& printers) const;
    // Checks in order, showing the first failing check's message; then hands
    // the auto-mail values on (autoMailChanged) and stores every value, the
    // row 'NO1' created when missing. True when stored.
    bool save(const SettingsForm& form);
    // Sends the daily sales mail with the stored settings; a failure shows
    // its message and then which failure it was. True when sent.
    bool sendNow();
    // A send time as stored ("08:00" for "8:00"); empty when the text is no
    // time of day.
    static QString sendTime(const QString& typed);

Q_SIGNALS:
    // flag 'Y' or 'N'; the send time as stored ("" when none).
    void autoMailChanged(const QString& flag, const QString& sendTime);

private:
    Database& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
};

} // namespace merxa
