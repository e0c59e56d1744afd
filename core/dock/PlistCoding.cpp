#include "core/dock/PlistCoding.h"

#include <limits>
#include <memory>

namespace quorvel::PlistCoding {

namespace {

struct NodeFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// The root dictionary of a domain. A value libplist cannot hold exactly (a date outside its
// range, a text with a NUL byte) fails the write instead of storing something else.
Node rootOf(const DomainDictionary& domain) {
    Node root(plist_new_dict());
    for (const auto& [key, value] : domain) {
        if (key.find('\0') != std::string::npos || !value.hasPropertyListForm()) {
            throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                             "The value of \"" + key.substr(0, key.find('\0')) +
                                 "\" cannot be stored in a property list.");
        }
        plist_dict_set_item(root.get(), key.c_str(), value.propertyList());
    }
    return root;
}

std::vector<std::uint8_t> bytesOf(char* bytes, std::uint32_t length, void (*release)(char*)) {
    std::vector<std::uint8_t> out;
    if (bytes) out.assign(bytes, bytes + length);
    release(bytes);
    if (out.empty()) {
        throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                         "The property list could not be written.");
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> xmlData(const DomainDictionary& domain) {
    Node root = rootOf(domain);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &bytes, &length);
    return bytesOf(bytes, length, plist_to_xml_free);
}

std::vector<std::uint8_t> binaryData(const DomainDictionary& domain) {
    Node root = rootOf(domain);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    return bytesOf(bytes, length, plist_to_bin_free);
}

DomainDictionary domain(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw PlistError(PlistError::Kind::parse, PlistError::parseErrorCode,
                         "The data is too large to be a property list.");
    }
    plist_t parsed = nullptr;
    if (!bytes.empty()) {
        plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()), &parsed);
    }
    if (!parsed) {
        throw PlistError(PlistError::Kind::parse, PlistError::parseErrorCode,
                         "The data couldn't be read because it isn't in the correct format.");
    }
    Node root(parsed);
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        throw PlistError(PlistError::Kind::readCorrupt, PlistError::readCorruptCode,
                         "The data couldn't be read because it isn't in the correct format.");
    }
    auto value = PlistValue::fromPropertyList(root.get());
    PlistValue::Dictionary* members = value ? value->ifDictionary() : nullptr;
    if (!members) {
        throw PlistError(PlistError::Kind::readCorrupt, PlistError::readCorruptCode,
                         "The data couldn't be read because it isn't in the correct format.");
    }
    return std::move(*members);
}

}  // namespace quorvel::PlistCoding
