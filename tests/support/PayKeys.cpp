/*
 * Generates one RSA key pair per process and hands it out in three forms: Base64 of the
 * DER-encoded PKCS #8 private key, a PEM private key file and a PEM public key file. make() writes
 * both files into a static temporary directory. payKeys() keeps make()'s result in a
 * function-local static, so only the first call generates keys and later calls return the same
 * values and paths.
 */
#include "tests/support/PayKeys.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zt::test {
namespace {

// Copies the memory BIO's buffer into a QByteArray, so the copy stays valid after the BIO is
// freed.
QByteArray bioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

void writeOwnerOnly(const QString& path, const QByteArray& content) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Permissions are narrowed before any key bytes are written.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(content);
}

PayKeys make() {
    // Static, so the directory and its files last until the process ends, not just until make()
    // returns.
    static QTemporaryDir dir;
    PayKeys keys;
    EVP_PKEY* key = EVP_RSA_gen(1024);
    // If generation fails, every field stays empty.
    if (!key) return keys;

    BIO* der = BIO_new(BIO_s_mem());
    // DER goes into memory only; this form is kept solely as one Base64 line.
    i2d_PKCS8PrivateKey_bio(der, key, nullptr, nullptr, 0, nullptr, nullptr);
    keys.privateKey = QString::fromLatin1(bioText(der).toBase64());
    BIO_free(der);

    BIO* pem = BIO_new(BIO_s_mem());
    PEM_write_bio_PKCS8PrivateKey(pem, key, nullptr, nullptr, 0, nullptr, nullptr);
    keys.privateKeyFile = QDir(dir.path()).filePath(QStringLiteral("merchant-private.pem"));
    writeOwnerOnly(keys.privateKeyFile, bioText(pem));
    BIO_free(pem);

    BIO* pub = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(pub, key);
    keys.publicKeyFile = QDir(dir.path()).filePath(QStringLiteral("merchant-public.pem"));
    writeOwnerOnly(keys.publicKeyFile, bioText(pub));
    BIO_free(pub);

    EVP_PKEY_free(key);
    return keys;
}

}  // namespace

const PayKeys& payKeys() {
    // Initialised on the first call only; later calls share the same keys and files.
    static const PayKeys keys = make();
    return keys;
}

}  // namespace zt::test
