#include "pay/RSADataSigner.h"

#include <QUrl>
#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/Signing.h"

namespace {

constexpr int kPemLineLength = 79;
const QString kPemBegin = QStringLiteral("-----BEGIN RSA PRIVATE KEY-----");
const QString kPemEnd = QStringLiteral("-----END RSA PRIVATE KEY-----");

}  // namespace

RSADataSigner::RSADataSigner(const QString& privateKey) : privateKey_(privateKey) {}

std::unique_ptr<DataSigner> NewRSADataSigner(const QString& privateKey) {
    return std::make_unique<RSADataSigner>(privateKey);
}

QString RSADataSigner::algorithmName() const {
    return QStringLiteral("RSA");
}

QString RSADataSigner::formatPrivateKey(const QString& privateKey) {
    QString pem = kPemBegin + QLatin1Char('\n');
    int count = 0;
    for (const QChar c : privateKey) {
        if (c == u'\r' || c == u'\n') continue;
        pem += c;
        if (++count == kPemLineLength) {
            pem += QLatin1Char('\n');
            count = 0;
        }
    }
    pem += QLatin1Char('\n') + kPemEnd;
    return pem;
}

QString RSADataSigner::urlEncodedString(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QString> RSADataSigner::signString(const QString& text) const {
    // The key never touches the disk: the PEM text is handed to OpenSSL from memory.
    const QByteArray pem = formatPrivateKey(privateKey_).toUtf8();
    QByteArray message = text.toUtf8();
    const qsizetype nul = message.indexOf('\0');
    if (nul >= 0) message.truncate(nul);

    unsigned char signature[kMaxSignatureLength];
    unsigned int length = 0;
    const int ok = SignSHA1WithKeyFile(reinterpret_cast<const unsigned char*>(message.constData()),
                                       int(message.size()), signature, &length, pem);
    if (ok != 1) return std::nullopt;
    return urlEncodedString(
        Base64FromData(QByteArray(reinterpret_cast<const char*>(signature), int(length))));
}

int SignSHA1WithKeyFile(const unsigned char* message, int messageLength, unsigned char* signature,
                        unsigned int* signatureLength, const QByteArray& keyPem) {
    if (signatureLength) *signatureLength = 0;
    if (!signature || !signatureLength || messageLength < 0 || (!message && messageLength > 0))
        return 0;
    // OpenSSL is loaded with the first signature, not with the application.
    const platform::signing::Engine* signing = platform::signing::engine();
    if (!signing) return 0;
    // The buffer holds the signature of a key of up to 2048 bits; a longer key would not fit.
    const int length = signing->rsaSha1(message, size_t(messageLength), keyPem.constData(),
                                        size_t(keyPem.size()), signature, kMaxSignatureLength);
    if (length < 0) platform::log(QStringLiteral("rsa_private read error : private key is NULL"));
    if (length <= 0) return 0;
    *signatureLength = static_cast<unsigned int>(length);
    return 1;
}

QString Base64FromData(const QByteArray& data) {
    return QString::fromLatin1(data.toBase64());
}
