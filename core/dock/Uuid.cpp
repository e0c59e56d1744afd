/*
 * Creates random 16-byte identifiers, converts them to and from hyphenated hex text, and hashes
 * them for unordered containers. parse() and text() use the same byte order, first byte first, so
 * upper-case text survives a round trip unchanged.
 */
#include "core/dock/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace quorvel {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

void fillRandom(Uuid::Bytes& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // The call may deliver fewer bytes than asked or be interrupted by a signal (EINTR), so
        // the loop goes on from where it stands; other errors end it.
        ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled == bytes.size()) return;
    // No getrandom (an old kernel, a seccomp filter): the library's own source will do.
    std::random_device device;
    // Starts over from the first byte, replacing any part already filled.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
}

}  // namespace

Uuid Uuid::random() {
    Bytes bytes;
    fillRandom(bytes);
    // Keeps the low four bits: 0xE7 becomes 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes bytes{};
    // Counts hex digits without the hyphens, so digits 0 and 1 share byte 0, and 30 and 31 share
    // byte 15.
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int digit = hexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        auto& byte = bytes[nibble / 2];
        // "E6" first stores 0xE0, then adds 6 to make 0xE6.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? digit << 4 : byte | digit);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

}  // namespace quorvel

std::size_t std::hash<quorvel::Uuid>::operator()(const quorvel::Uuid& uuid) const noexcept {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, uuid.bytes().data(), 8);
    std::memcpy(&low, uuid.bytes().data() + 8, 8);
    // Multiplying one half first keeps identifiers with two equal halves from all hashing to 0.
    return static_cast<std::size_t>(high ^ (low * 0x9E3779B97F4A7C15ULL));
}
