// The signing module: RSA signatures on OpenSSL's libcrypto behind the plain interface of
// platform/foundation/Signing.h. It is a shared library of its own, loaded with the first
// signature.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>
#include <memory>

#include "platform/foundation/Signing.h"

namespace {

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

int rsaSha1(const unsigned char* message, size_t messageLength, const char* keyPem,
            size_t keyPemLength, unsigned char* signature, size_t capacity) {
    if (!signature || (!message && messageLength > 0) || keyPemLength > size_t(INT_MAX)) return 0;
    std::unique_ptr<BIO, BioFree> input(BIO_new_mem_buf(keyPem, int(keyPemLength)));
    if (!input) return 0;
    // An empty pass phrase, not an absent one: an encrypted key is refused, never prompted for.
    char emptyPassPhrase[] = "";
    std::unique_ptr<EVP_PKEY, PkeyFree> key(
        PEM_read_bio_PrivateKey(input.get(), nullptr, nullptr, emptyPassPhrase));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return -1;
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> check(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!check || EVP_PKEY_check(check.get()) != 1) return 0;
    if (EVP_PKEY_get_size(key.get()) > int(capacity)) return 0;

    std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
    if (!md) return 0;
    // EVP_PKEY_RSA signs with PKCS #1 v1.5 padding unless told otherwise.
    if (EVP_DigestSignInit(md.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return 0;
    size_t length = capacity;
    if (EVP_DigestSign(md.get(), signature, &length, message, messageLength) != 1) return 0;
    return int(length);
}

const platform::signing::Engine kEngine{&rsaSha1};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zt_signing_engine() {
    return &kEngine;
}
