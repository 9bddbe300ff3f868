#pragma once

#include <QByteArray>
#include <QString>

namespace zt::test {

// A throwaway merchant key pair for the payment tests, made once per test process (1024-bit
// RSA, as the payment client's merchant keys are). Nothing of it is in the repository.
struct PayKeys {
    QString privateKey;      // one line of Base64 of the PKCS #8 structure: `pay/privateKey`
    QString privateKeyFile;  // the same key as PEM, owner-only (for the openssl command)
    QString publicKeyFile;   // the public half as PEM: the stand-in's --pay-key
};
const PayKeys& payKeys();

}  // namespace zt::test
