#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// A 128-bit identifier. Written as 36-character hyphenated upper-case hex; read in either case.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The all-zero identifier; `random()` is what new profiles get.
    Uuid() = default;
    explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A random version-4 identifier from the system's secure random source.
    static Uuid random();
    // "8-4-4-4-12" hex digits in either case; nothing for anything else (braces, missing hyphens,
    // surrounding blanks, other lengths).
    static std::optional<Uuid> parse(std::string_view text);

    // Upper-case hyphenated text, e.g. "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string text() const;
    const Bytes& bytes() const { return bytes_; }

    auto operator<=>(const Uuid&) const = default;
    bool operator==(const Uuid&) const = default;

private:
    Bytes bytes_{};
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::Uuid> {
    std::size_t operator()(const quorvel::Uuid& uuid) const noexcept;
};
