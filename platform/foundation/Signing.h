#pragma once

#include <cstddef>

// RSA signatures. OpenSSL's libcrypto, which makes them, is costly to load and only the payment
// needs it, so it lives in a module of its own (platform/modules/signing) loaded with the first
// signature: the application starts without it.
namespace platform::signing {

struct Engine {
    // Signs the SHA-1 digest of `message` with the RSA private key read from the PEM text
    // (PKCS #1 v1.5 padding) into `signature`, which holds `capacity` bytes. Answers the
    // signature's length; 0 when signing failed (a key whose parts do not agree, a signature
    // longer than `capacity`), -1 when no RSA key could be read from the text. An encrypted key
    // is refused, never prompted for.
    int (*rsaSha1)(const unsigned char* message, size_t messageLength, const char* keyPem,
                   size_t keyPemLength, unsigned char* signature, size_t capacity);
};

// The signing module, loaded on first call; null when it cannot be loaded.
const Engine* engine();

}  // namespace platform::signing

extern "C" const void* zt_signing_engine();
