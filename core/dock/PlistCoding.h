#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dock/PlistValue.h"

namespace quorvel {

// A property-list serialisation failure. `readCorrupt` is the parsed-but-wrong-shape case (root
// not a text-keyed dictionary, or a value without a PlistValue form), error code 3840.
class PlistError : public std::runtime_error {
public:
    enum class Kind { parse, readCorrupt, write };
    static constexpr int readCorruptCode = 3840;
    // libplist 2.2 reports no reason for a failed parse; this is the code its later versions
    // give a parse error (PLIST_ERR_PARSE).
    static constexpr int parseErrorCode = -3;
    // A value the property-list form cannot hold exactly (the platform's "write invalid").
    static constexpr int writeFailedCode = 3852;
    PlistError(Kind kind, int code, const std::string& message)
        : std::runtime_error(message), kind_(kind), code_(code) {}
    Kind kind() const { return kind_; }
    int code() const { return code_; }

private:
    Kind kind_;
    int code_;
};

// A whole domain to and from property-list bytes, the form of backup files.
namespace PlistCoding {
// XML property list whose root dictionary holds every key. Throws PlistError(write) when a value
// has no exact property-list form (PlistValue::hasPropertyListForm), so nothing is stored wrong.
std::vector<std::uint8_t> xmlData(const DomainDictionary& domain);
// Any property-list format libplist reads (binary, XML). Throws PlistError(parse) when the
// bytes do not parse, PlistError(readCorrupt) when the root is not a convertible dictionary.
DomainDictionary domain(std::span<const std::uint8_t> bytes);
// Binary property list, the form the preferences store writes. Throws as xmlData does.
std::vector<std::uint8_t> binaryData(const DomainDictionary& domain);
}  // namespace PlistCoding

}  // namespace quorvel
