#include "pay/RSADataSigner.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QUrl>
#include <memory>

#include "platform/foundation/Log.h"

namespace {

constexpr int kPemLineLength = 79;
const QString kPemBegin = QStringLiteral("-----BEGIN RSA PRIVATE KEY-----");
const QString kPemEnd = QStringLiteral("-----END RSA PRIVATE KEY-----");

struct BioFree {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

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
    std::unique_ptr<BIO, BioFree> input(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    if (!input) return 0;
    // An empty pass phrase, not an absent one: an encrypted key is refused, never prompted for.
    char emptyPassPhrase[] = "";
    std::unique_ptr<EVP_PKEY, PkeyFree> key(
        PEM_read_bio_PrivateKey(input.get(), nullptr, nullptr, emptyPassPhrase));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        platform::log(QStringLiteral("rsa_private read error : private key is NULL"));
        return 0;
    }
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> check(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!check || EVP_PKEY_check(check.get()) != 1) return 0;
    // The buffer holds the signature of a key of up to 2048 bits; a longer key would not fit.
    if (EVP_PKEY_get_size(key.get()) > kMaxSignatureLength) return 0;

    std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
    if (!md) return 0;
    // EVP_PKEY_RSA signs with PKCS #1 v1.5 padding unless told otherwise.
    if (EVP_DigestSignInit(md.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return 0;
    size_t length = kMaxSignatureLength;
    if (EVP_DigestSign(md.get(), signature, &length, message, size_t(messageLength)) != 1) return 0;
    *signatureLength = static_cast<unsigned int>(length);
    return 1;
}

QString Base64FromData(const QByteArray& data) {
    QByteArray out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    out.truncate(n);
    return QString::fromLatin1(out);
}
