#include "core/bars/DisplayKey.h"

#include <cmath>
#include <cstdint>

namespace quorvel {

namespace {

std::string trimmedOfBlanks(const std::string& text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Rounded halves away from zero. A size the display reader should never give (not finite, or too
// large for an integer) is written as 0 rather than converted with undefined results.
std::string wholeNumber(double value) {
    const double rounded = std::round(value);
    constexpr double limit = 9.2e18;  // inside the 64-bit range
    if (!std::isfinite(rounded) || std::abs(rounded) > limit) return "0";
    return std::to_string(static_cast<std::int64_t>(rounded));
}

std::string upperCasedAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

std::string DisplayKey::fallback(const std::string& name, double width, double height) {
    return "name:" + trimmedOfBlanks(name) + "@" + wholeNumber(width) + "x" + wholeNumber(height);
}

std::string DisplayKey::make(const std::optional<std::string>& uuid, const std::string& name,
                             double width, double height) {
    if (uuid && !uuid->empty()) return "uuid:" + upperCasedAscii(*uuid);
    return fallback(name, width, height);
}

}  // namespace quorvel
