#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// A signer of payment orders.
class DataSigner {
public:
    virtual ~DataSigner() = default;
    virtual QString algorithmName() const = 0;
    // The signature of `text`, ready to go into the signed order string; absent on any failure.
    virtual std::optional<QString> signString(const QString& text) const = 0;
};

// Signs with the merchant's RSA private key: SHA-1 digest, PKCS #1 v1.5 signature, Base64 on one
// line, then percent-escaped. The key is one line of Base64 of a PKCS #8 structure (as the
// configuration holds it); it stays in memory and is never written anywhere.
class RSADataSigner : public DataSigner {
public:
    explicit RSADataSigner(const QString& privateKey);

    QString algorithmName() const override;
    std::optional<QString> signString(const QString& text) const override;

    // The key's Base64 body wrapped as PEM under the RSA private-key label: lines of 79
    // characters (CR and LF of the input skipped), no line feed after the end line.
    static QString formatPrivateKey(const QString& privateKey);
    // Percent-escapes everything but letters, digits and "-._~" (UTF-8, upper-case hex).
    static QString urlEncodedString(const QString& text);

private:
    QString privateKey_;
};

// A new signer for the key.
std::unique_ptr<DataSigner> NewRSADataSigner(const QString& privateKey);

// The largest signature the signer takes: keys of up to 2048 bits.
inline constexpr int kMaxSignatureLength = 256;

// Signs the SHA-1 digest of the message with the RSA private key read from the PEM text.
// `signature` holds kMaxSignatureLength bytes; on success *signatureLength is the signature's
// length and the result is 1, else 0. A key that cannot be read is logged (without the key).
int SignSHA1WithKeyFile(const unsigned char* message, int messageLength, unsigned char* signature,
                        unsigned int* signatureLength, const QByteArray& keyPem);

// Standard Base64 ("+", "/", "=" padding) on one line.
QString Base64FromData(const QByteArray& data);
