/*
 * Turns XML property-list bytes into a PlistDomain and a DomainDictionary back into such bytes,
 * with libplist doing the parsing and printing. Reading runs check before the parser sees
 * anything, then walks the root dictionary and tries each value as a PlistValue first, falling
 * back to a PlistExtra tree where that fails. A value that fits neither form refuses the whole
 * input rather than being dropped. Writing builds a fresh dictionary node and stops at the first
 * entry with no property-list form, so no partial output is returned.
 */
#include "core/dock/XmlPlist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace quorvel::XmlPlist {

namespace {

// Only for a root: plist_free releases the whole tree, so nodes reached inside it stay bare
// plist_t.
struct NodeFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;
struct IterFree {
    void operator()(void* iter) const { std::free(iter); }
};
using Iter = std::unique_ptr<void, IterFree>;

// Every member of a dictionary node, in libplist's order.
template <typename Visit>
void eachMember(plist_t node, Visit visit) {
    plist_dict_iter raw = nullptr;
    plist_dict_new_iter(node, &raw);
    Iter iter(raw);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter.get(), &key, &value);
        // Owned before the test and the visit, so the key is freed on the final return and when
        // visit throws.
        std::unique_ptr<char, IterFree> owned(key);
        if (!key || !value) return;
        visit(std::string(key), value);
    }
}

[[noreturn]] void refuse() {
    throw PlistError::notAPropertyList();
}

std::optional<PlistExtra> extraOf(plist_t node, int depth);

// Recurses with extraOf: one unreadable descendant fails the whole container.
PlistExtra extraOrRefuse(plist_t node, int depth) {
    std::optional<PlistExtra> extra = extraOf(node, depth);
    if (!extra) refuse();
    return std::move(*extra);
}

// A value of a kind ours lacks, kept whole; none for a node that is nothing at all.
std::optional<PlistExtra> extraOf(plist_t node, int depth) {
    if (!node || depth > PlistValue::maximumDepth) return std::nullopt;
    // Tried at every level, so only the branches leading to an odd value become extras: in an
    // array of a string and a UID, the string is still kept as plain.
    if (std::optional<PlistValue> plain = PlistValue::fromPropertyList(node, depth)) {
        return PlistExtra::ofPlain(std::move(*plain));
    }
    PlistExtra out;
    switch (plist_get_node_type(node)) {
        case PLIST_UID: {
            plist_get_uid_val(node, &out.low);
            out.kind = PlistExtra::Kind::uid;
            // The fewest bytes that hold the value: 300 >> 8 is 1, so width goes to 2, where 300
            // >> 16 is 0 and it stops. Zero keeps width 1, and the bound of 8 avoids an undefined
            // shift by 64.
            out.width = 1;
            while (out.width < 8 && (out.low >> (8 * out.width)) != 0) ++out.width;
            return out;
        }
        case PLIST_UINT:
            // Only an unsigned value beyond the signed range has no form of ours.
            out.kind = PlistExtra::Kind::wideInteger;
            plist_get_uint_val(node, &out.low);
            return out;
        case PLIST_ARRAY:
            out.kind = PlistExtra::Kind::array;
            for (std::uint32_t i = 0, n = plist_array_get_size(node); i < n; ++i) {
                out.items.push_back(extraOrRefuse(plist_array_get_item(node, i), depth + 1));
            }
            return out;
        case PLIST_DICT: {
            out.kind = PlistExtra::Kind::dictionary;
            eachMember(node, [&](std::string name, plist_t value) {
                out.members.insert_or_assign(std::move(name), extraOrRefuse(value, depth + 1));
            });
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

PlistDomain readDomain(std::span<const std::uint8_t> bytes) {
    check(bytes);
    // check lets empty input through, so it is refused here; the upper bound keeps the cast below
    // from cutting the length short.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) refuse();
    plist_t parsed = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::uint32_t>(bytes.size()), &parsed);
    if (!parsed) refuse();
    Node root(parsed);
    if (plist_get_node_type(root.get()) != PLIST_DICT) throw PlistError::readCorrupt();
    std::vector<PlistDomain::Member> members;
    // Values start at depth 0, so the root dictionary itself does not count towards maximumDepth.
    eachMember(root.get(), [&](std::string name, plist_t value) {
        if (std::optional<PlistValue> plain = PlistValue::fromPropertyList(value, 0)) {
            members.push_back({std::move(name), std::move(*plain)});
        } else {
            members.push_back({std::move(name), extraOrRefuse(value, 0)});
        }
    });
    return PlistDomain::fromMembers(std::move(members));
}

std::vector<std::uint8_t> write(const DomainDictionary& domain) {
    Node root(plist_new_dict());
    for (const auto& [key, value] : domain) {
        // c_str() below would end a key at its first NUL and store it under a shorter name.
        if (key.find('\0') != std::string::npos || !value.hasPropertyListForm()) {
            throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                             "The value of \"" + key.substr(0, key.find('\0')) +
                                 "\" cannot be stored in a property list.");
        }
        // The root takes over the value's node and frees it with the tree.
        plist_dict_set_item(root.get(), key.c_str(), value.propertyList());
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &bytes, &length);
    std::vector<std::uint8_t> out;
    if (bytes) out.assign(bytes, bytes + length);
    plist_to_xml_free(bytes);
    // A null buffer and a zero length both end up here as an empty result.
    if (out.empty()) {
        throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                         "The property list could not be written.");
    }
    return out;
}

}  // namespace quorvel::XmlPlist
