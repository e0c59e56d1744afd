// The check that XML property lists pass before libplist parses them.
//
// A bound on nesting that holds whatever the parser makes of the markup: the tree libplist builds
// gains a level only at an array or a dictionary, and each of those is an element whose tag
// starts "<array" or "<dict" in the bytes as they stand (a tag's name is never spelt by a
// reference, and libplist takes no other case of it and no space after the '<': it refuses
// "<ARRAY>" and "< array>"). So however it reads comments, processing instructions, quotes, CDATA
// sections and the document type, it cannot nest deeper than the number of these strings anywhere
// in the text. A nested "<plist>" adds no level to its tree; it counts as well, as a parser that
// reads elements one within the other would nest there too, and a real file has one. Bytes with
// no more of them than the depth limit go to the parser without a further scan.
//
// Above the limit a structural scan decides, and it follows markup only where every reading
// agrees: comments and CDATA sections, whose ends are strings they cannot hold, and tags,
// processing instructions and the document type only where their first '>' is their end, with no
// '<' before it, the double quotes paired and each single quote outside them paired with the next
// around no '<', '>' or '"'. libplist takes a single quote for a plain character and XML for a
// quote; on such pairs both end the markup at the same '>' and pair the double quotes alike.
// Wherever a reader could end a piece of markup elsewhere ("<?>", "<!-->", an end never written,
// a quote left open, a document type with an internal subset...) the bytes are refused.
//
// NUL bytes and character references to U+0000 or beyond Unicode, which make libplist assert,
// are refused wherever they stand.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dock/XmlPlist.h"

namespace quorvel::XmlPlist {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The property list's own element, the root's element, the deepest containers and a leaf in them.
constexpr auto elementDepthLimit = static_cast<std::size_t>(PlistValue::maximumDepth) + 4;

[[noreturn]] void refuse() {
    throw PlistError::notAPropertyList();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStop(char c) {
    switch (c) {
        case '<':
        case '>':
        case '/':
        case '=':
        case '"':
        case '\'':
        case '&':
        case '?':
            return true;
        default:
            return false;
    }
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// How many tags in the text could open a level, whatever markup they stand in; counting stops
// once it passes `limit`.
std::size_t possibleLevels(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t at = text.find('<'); at != npos && count <= limit;
         at = text.find('<', at + 1)) {
        const std::string_view name = text.substr(at + 1, 5);
        count += name.starts_with("array") || name.starts_with("dict") || name.starts_with("plist");
    }
    return count;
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

// Past the first `end` from `at`; refuses when it never comes.
std::size_t past(std::string_view text, std::size_t at, std::string_view end) {
    const std::size_t found = text.find(end, at);
    if (found == npos) refuse();
    return found + end.size();
}

// The end of a name (of an element, an attribute or an instruction's target) starting at `at`;
// refuses an empty one.
std::size_t pastName(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && !isSpace(text[end]) && !isNameStop(text[end])) ++end;
    if (end == at) refuse();
    return end;
}

// The first '>' after the '<' at `at`, where any reader ends this markup: before it there is no
// '<' that could start other markup, the double quotes pair up, and each single quote outside them
// pairs with the next around no '<' or '"', so no quote of either kind runs past the '>' however a
// reader pairs them. A single quote within double quotes is refused.
std::size_t plainEnd(std::string_view text, std::size_t at) {
    const std::size_t end = text.find('>', at + 1);
    if (end == npos) refuse();
    bool quoted = false;
    for (std::size_t i = at + 1; i < end; ++i) {
        if (text[i] == '<') refuse();
        if (text[i] == '\'') {
            if (quoted) refuse();
            i = text.find_first_of("'<\"", i + 1);
            if (i >= end || text[i] != '\'') refuse();
        }
        quoted ^= text[i] == '"';
    }
    if (quoted) refuse();
    return end;
}

// A comment ends at the first "-->" after its "<!--", as XML and libplist both read it. One whose
// end could be read inside its own "<!--" ("<!-->", "<!--->"), or that holds a "--" where XML
// allows none, is refused.
std::size_t pastComment(std::string_view text, std::size_t at) {
    const std::size_t close = text.find("-->", at + 4);
    if (close == npos) refuse();
    const std::string_view inside = text.substr(at + 4, close - at - 4);
    if (inside.starts_with(">") || inside.starts_with("->") || inside.find("--") != npos ||
        inside.ends_with('-')) {
        refuse();
    }
    return close + 3;
}

// A processing instruction: a target right after its "<?" and "?>" as its plain end, which cannot
// be read within the "<?" itself.
std::size_t pastProcessingInstruction(std::string_view text, std::size_t at) {
    pastName(text, at + 2);
    const std::size_t end = plainEnd(text, at);
    if (text[end - 1] != '?' || end - 1 < at + 3) refuse();
    return end + 1;
}

// A document type declaration without an internal subset, which could hold markup of its own.
std::size_t pastDocumentType(std::string_view text, std::size_t at) {
    const std::size_t end = plainEnd(text, at);
    if (text.substr(at, end - at).find('[') != npos) refuse();
    return end + 1;
}

struct StartTag {
    std::string_view name;
    std::size_t end = 0;  // just past its '>'
    bool selfClosed = false;
};

// A start tag from its '<' at `at` to its plain end: a name, attributes `name="value"` or
// `name='value'`, each after white space, then '>' or '/>'.
StartTag startTag(std::string_view text, std::size_t at) {
    const std::size_t end = plainEnd(text, at);
    const std::size_t nameEnd = pastName(text, at + 1);
    StartTag tag{text.substr(at + 1, nameEnd - at - 1), end + 1};
    for (std::size_t i = nameEnd;;) {
        const std::size_t spaced = i;
        i = skipSpace(text, i);
        if (i == end) return tag;
        if (i + 1 == end && text[i] == '/') {
            tag.selfClosed = true;
            return tag;
        }
        if (i == spaced) refuse();
        i = skipSpace(text, pastName(text, i));
        if (text[i] != '=') refuse();
        i = skipSpace(text, i + 1);
        if (text[i] != '"' && text[i] != '\'') refuse();
        const std::size_t close = text.find(text[i], i + 1);
        if (close > end) refuse();
        i = close + 1;
    }
}

// An end tag from its '<' at `at` to its plain end: the name and perhaps white space.
std::size_t pastEndTag(std::string_view text, std::size_t at, std::string_view& name) {
    const std::size_t end = plainEnd(text, at);
    const std::size_t nameEnd = pastName(text, at + 2);
    name = text.substr(at + 2, nameEnd - at - 2);
    if (skipSpace(text, nameEnd) != end) refuse();
    return end + 1;
}

// Past the markup whose '<' is at `at`, keeping the open elements in `open`.
std::size_t pastMarkup(std::string_view text, std::size_t at, std::vector<std::string_view>& open) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) return pastComment(text, at);
    if (rest.starts_with("<![CDATA[")) return past(text, at + 9, "]]>");
    if (rest.starts_with("<!DOCTYPE")) return pastDocumentType(text, at);
    if (rest.starts_with("<!")) refuse();
    if (rest.starts_with("<?")) return pastProcessingInstruction(text, at);
    if (rest.starts_with("</")) {
        std::string_view name;
        const std::size_t end = pastEndTag(text, at, name);
        if (open.empty() || open.back() != name) refuse();
        open.pop_back();
        return end;
    }
    const StartTag tag = startTag(text, at);
    if (!tag.selfClosed) {
        if (open.size() >= elementDepthLimit) refuse();
        open.push_back(tag.name);
    }
    return tag.end;
}

}  // namespace

void check(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find('\0') != npos) refuse();
    for (std::size_t at = text.find('&'); at != npos; at = text.find('&', at + 1)) {
        checkReference(text, at);
    }
    if (possibleLevels(text, elementDepthLimit) <= elementDepthLimit) return;
    std::vector<std::string_view> open;
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at)) {
        at = pastMarkup(text, at, open);
    }
}

}  // namespace quorvel::XmlPlist
