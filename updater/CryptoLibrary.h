#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <span>
#include <string>

namespace quorvel {

// Ed25519 signature checks by the system's crypto library, which is opened and bound at the first
// check instead of being linked: a check runs once per update, and the library would otherwise be
// among the largest the application maps at every start. The library is opened by a fixed soname
// only, never by a path from input or the environment.
class CryptoLibrary {
public:
    static constexpr const char* systemSoname = "libcrypto.so.3";

    // Another soname serves tests only (a library that is missing or lacks the functions).
    explicit CryptoLibrary(std::string soname = systemSoname);
    ~CryptoLibrary();
    CryptoLibrary(const CryptoLibrary&) = delete;
    CryptoLibrary& operator=(const CryptoLibrary&) = delete;

    // Whether the library and every function a check needs are there. Binds them at the first
    // ask; the answer does not change afterwards.
    bool canVerify();
    // Why canVerify() is false: the library that did not open, or the function it lacks.
    QString failure() const { return failure_; }
    // Whether `signature` is a valid Ed25519 signature of `message` under the raw 32-byte `key`.
    // False when the library cannot be bound.
    bool verifyEd25519(const QByteArray& key, const QByteArray& signature,
                       std::span<const char> message);
    bool verifyEd25519(const QByteArray& key, const QByteArray& signature,
                       const QByteArray& message) {
        return verifyEd25519(
            key, signature,
            std::span(message.constData(), static_cast<std::size_t>(message.size())));
    }

private:
    struct Functions;
    bool bind();

    std::string soname_;
    void* handle_ = nullptr;
    std::unique_ptr<Functions> functions_;
    bool tried_ = false;
    QString failure_;
};

}  // namespace quorvel
