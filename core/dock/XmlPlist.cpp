#include "core/dock/XmlPlist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace quorvel::XmlPlist {

namespace {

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
        std::unique_ptr<char, IterFree> owned(key);
        if (!key || !value) return;
        visit(std::string(key), value);
    }
}

// The property list's own element, the root's element, the deepest containers and a leaf in them.
constexpr int elementDepthLimit = PlistValue::maximumDepth + 4;

[[noreturn]] void refuse() {
    throw PlistError::notAPropertyList();
}

// Skips past `end` from `at`; refuses when it never comes.
std::size_t past(std::string_view text, std::size_t at, std::string_view end) {
    std::size_t found = text.find(end, at);
    if (found == std::string_view::npos) refuse();
    return found + end.size();
}

// A character reference "&#…;" or "&#x…;" at `at` must name a character XML allows at all.
void checkReference(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) != "&#") return;
    std::size_t i = at + 2;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    std::uint64_t code = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (digit < 0) break;
        code = code * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        if (code > 0x10FFFF) refuse();
    }
    if (digits == 0 || code == 0) refuse();
}

std::optional<PlistExtra> extraOf(plist_t node, int depth);

PlistExtra extraOrRefuse(plist_t node, int depth) {
    std::optional<PlistExtra> extra = extraOf(node, depth);
    if (!extra) refuse();
    return std::move(*extra);
}

// A value of a kind ours lacks, kept whole; none for a node that is nothing at all.
std::optional<PlistExtra> extraOf(plist_t node, int depth) {
    if (!node || depth > PlistValue::maximumDepth) return std::nullopt;
    if (std::optional<PlistValue> plain = PlistValue::fromPropertyList(node, depth)) {
        return PlistExtra::ofPlain(std::move(*plain));
    }
    PlistExtra out;
    switch (plist_get_node_type(node)) {
        case PLIST_UID: {
            plist_get_uid_val(node, &out.low);
            out.kind = PlistExtra::Kind::uid;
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

void check(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find('\0') != std::string_view::npos) refuse();
    int depth = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '&') {
            checkReference(text, at);
            ++at;
            continue;
        }
        if (text[at] != '<') {
            ++at;
            continue;
        }
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = past(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = past(text, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = past(text, at + 2, "?>");
        } else if (rest.starts_with("<!")) {
            // A document type declaration, perhaps with an internal subset in brackets.
            std::size_t close = text.find_first_of("[>", at);
            if (close != std::string_view::npos && text[close] == '[')
                close = past(text, close, "]");
            at = past(text, close == std::string_view::npos ? text.size() : close, ">");
        } else if (rest.starts_with("</")) {
            --depth;
            at = past(text, at + 2, ">");
        } else {
            std::size_t end = past(text, at + 1, ">");
            // Counted too deep at worst (a ">" inside an attribute), never too shallow.
            if (text[end - 2] != '/' && ++depth > elementDepthLimit) refuse();
            at = end;
        }
    }
}

PlistDomain readDomain(std::span<const std::uint8_t> bytes) {
    check(bytes);
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) refuse();
    plist_t parsed = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::uint32_t>(bytes.size()), &parsed);
    if (!parsed) refuse();
    Node root(parsed);
    if (plist_get_node_type(root.get()) != PLIST_DICT) throw PlistError::readCorrupt();
    std::vector<PlistDomain::Member> members;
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
        if (key.find('\0') != std::string::npos || !value.hasPropertyListForm()) {
            throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                             "The value of \"" + key.substr(0, key.find('\0')) +
                                 "\" cannot be stored in a property list.");
        }
        plist_dict_set_item(root.get(), key.c_str(), value.propertyList());
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &bytes, &length);
    std::vector<std::uint8_t> out;
    if (bytes) out.assign(bytes, bytes + length);
    plist_to_xml_free(bytes);
    if (out.empty()) {
        throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                         "The property list could not be written.");
    }
    return out;
}

}  // namespace quorvel::XmlPlist
