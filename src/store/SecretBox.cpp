/*
 * Seals and opens short secrets with libsodium's secretbox, using a random per-user key kept in a
 * file in the configuration folder. Every seal and open reads that key file again through
 * loadOrCreateKey, which creates it on first need. A sealed value is the prefix followed by base64
 * of the nonce, then the MAC and ciphertext. Open passes text without the prefix through
 * unchanged.
 */
#include "store/SecretBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace merxa::SecretBox {

namespace {

// isSealed tests for this prefix; open cuts off its length before decoding the base64.
const QString kPrefix = QStringLiteral("sealed1:");

QByteArray loadOrCreateKey()
{
    if (sodium_init() < 0)
        throw Error(QStringLiteral("加密组件无法初始化。"));
    const QString path = keyFilePath();
    QFile f(path);
    // A key file of the wrong size is refused, not replaced, because a new key would leave every
    // value sealed so far unopenable.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("无法读取密钥文件：%1").arg(path));
        const QByteArray key = f.readAll();
        if (key.size() != crypto_secretbox_KEYBYTES)
            throw Error(QStringLiteral("密钥文件已损坏：%1").arg(path));
        return key;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw Error(QStringLiteral("无法创建配置文件夹：%1").arg(QFileInfo(path).absolutePath()));
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // Readable by the user only from the moment it exists.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(key) != key.size()
        || !f.flush()) {
        // Removes a half-written key so that the next call does not stop at a file of the wrong
        // size.
        f.remove();
        throw Error(QStringLiteral("无法写入密钥文件：%1").arg(path));
    }
    return key;
}

const unsigned char* bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

QString configDir()
{
    const QString env = qEnvironmentVariable("MERXA_CONFIG_DIR");
    if (!env.isEmpty())
        return env;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Without an application name, the standard location has no folder of Merxa's own, so the home
    // path is used instead.
    if (dir.isEmpty() || QCoreApplication::applicationName().isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/Merxa");
    return dir;
}

QString keyFilePath()
{
    return QDir(configDir()).filePath(QStringLiteral("mail.key"));
}

bool isSealed(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

QString seal(const QString& plain)
{
    const QByteArray key = loadOrCreateKey();
    const QByteArray msg = plain.toUtf8();
    // Nonce, then MAC, then ciphertext: a 5-byte password gives 24 + 16 + 5 = 45 bytes, which is
    // 60 base64 characters.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // Each seal draws a fresh nonce, so sealing the same password twice gives two different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(msg), msg.size(), nonce, bytes(key));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString open(const QString& stored)
{
    if (!isSealed(stored))
        return stored;
    const QByteArray key = loadOrCreateKey();
    const QByteArray in = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Fewer than nonce plus MAC bytes (40) cannot hold even an empty secret.
    if (in.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw Error(QStringLiteral("保存的密码已损坏。"));
    QByteArray plain(in.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // The MAC check fails for another key or altered bytes, and plain is then never returned.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   bytes(in) + crypto_secretbox_NONCEBYTES, in.size() - crypto_secretbox_NONCEBYTES,
                                   bytes(in), bytes(key))
        != 0)
        throw Error(QStringLiteral("保存的密码无法用本机密钥解开，请在系统设置中重新输入邮箱密码。"));
    return QString::fromUtf8(plain);
}

} // namespace merxa::SecretBox
