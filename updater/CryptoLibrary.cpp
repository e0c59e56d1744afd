/*
 * Loads the crypto library at run time and checks Ed25519 signatures through function pointers
 * found by name. canVerify() makes the single attempt to bind, and verifyEd25519() goes through it
 * first, so callers need no set-up call. A non-null functions_ means that all the pointers are
 * filled in; otherwise failure_ holds the reason.
 */
#include "updater/CryptoLibrary.h"

#include <dlfcn.h>
// Declarations only, for the functions' types: nothing of the library is linked.
#include <openssl/evp.h>

namespace quorvel {

// decltype takes each signature from the header, so calls through the pointers are type-checked
// like direct ones. A new member also needs its entry in the table in bind().
struct CryptoLibrary::Functions {
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
};

namespace {

// dlerror() clears the message it returns, so this has to be called once, right after the failure.
QString dynamicLinkerError() {
    const char* text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

template <typename Function>
bool lookUp(void* handle, const char* name, Function& slot) {
    void* symbol = ::dlsym(handle, name);
    if (!symbol) return false;
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

CryptoLibrary::CryptoLibrary(std::string soname) : soname_(std::move(soname)) {}

CryptoLibrary::~CryptoLibrary() {
    if (handle_) ::dlclose(handle_);
}

bool CryptoLibrary::canVerify() {
    if (!tried_) {
        // Set before the attempt, so a failed one is not repeated. bind() may leave functions_
        // partly filled, and the reset keeps non-null meaning complete.
        tried_ = true;
        if (!bind()) functions_.reset();
    }
    return functions_ != nullptr;
}

bool CryptoLibrary::bind() {
    const QString library = QString::fromStdString(soname_);
    // Kept in memory once opened, even after dlclose: the library registers handlers that run
    // when the process exits.
    handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        failure_ = QStringLiteral("the crypto library %1 could not be loaded: %2")
                       .arg(library, dynamicLinkerError());
        return false;
    }
    functions_ = std::make_unique<Functions>();
    Functions& f = *functions_;
    // Everything is looked up before the results are read; if several functions are absent, the
    // message names the first in this order.
    const std::pair<const char*, bool> found[] = {
        {"EVP_PKEY_new_raw_public_key",
         lookUp(handle_, "EVP_PKEY_new_raw_public_key", f.newRawPublicKey)},
        {"EVP_PKEY_free", lookUp(handle_, "EVP_PKEY_free", f.freeKey)},
        {"EVP_MD_CTX_new", lookUp(handle_, "EVP_MD_CTX_new", f.newContext)},
        {"EVP_MD_CTX_free", lookUp(handle_, "EVP_MD_CTX_free", f.freeContext)},
        {"EVP_DigestVerifyInit", lookUp(handle_, "EVP_DigestVerifyInit", f.verifyInit)},
        {"EVP_DigestVerify", lookUp(handle_, "EVP_DigestVerify", f.verify)},
    };
    for (const auto& [name, present] : found) {
        if (present) continue;
        failure_ = QStringLiteral("the crypto library %1 lacks the function %2")
                       .arg(library, QString::fromLatin1(name));
        return false;
    }
    return true;
}

bool CryptoLibrary::verifyEd25519(const QByteArray& key, const QByteArray& signature,
                                  std::span<const char> message) {
    if (!canVerify()) return false;
    const Functions& f = *functions_;
    // Each pointer carries the library's own free function, so both objects are released on every
    // return. A key that the library rejects, for instance one of the wrong length, gives null and
    // ends in false.
    std::unique_ptr<EVP_PKEY, decltype(f.freeKey)> pkey(
        f.newRawPublicKey(EVP_PKEY_ED25519, nullptr, bytes(key), static_cast<size_t>(key.size())),
        f.freeKey);
    std::unique_ptr<EVP_MD_CTX, decltype(f.freeContext)> context(f.newContext(), f.freeContext);
    // The digest argument is null because Ed25519 does its own hashing, which also requires the
    // one-shot verify call over the whole message. Results are compared with 1 because OpenSSL can
    // report errors as negative numbers, which would count as true.
    return pkey && context &&
           f.verifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
           f.verify(context.get(), bytes(signature), static_cast<size_t>(signature.size()),
                    reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace quorvel
