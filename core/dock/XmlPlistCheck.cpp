// The scan that XML property lists pass before libplist parses them. It finds where every piece
// of markup ends by XML's own rules (quoted attribute values, comments, CDATA sections,
// processing instructions and the document type declaration are each one unit) and counts how
// deep the elements nest. libplist reads some markup by rules of its own: it takes only double
// quotes for quotes, pairs them inside processing instructions and the document type declaration
// too, and ends an internal subset only at "]>". Wherever the two readings could differ, the
// bytes are refused: an element the scan did not count could otherwise reach the parser's
// recursion.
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

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// Past the first `end` from `at`; refuses when it never comes.
std::size_t past(std::string_view text, std::size_t at, std::string_view end) {
    const std::size_t found = text.find(end, at);
    if (found == npos) refuse();
    return found + end.size();
}

// The end of a name (of an element or an attribute) starting at `at`; refuses an empty one.
std::size_t pastName(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && !isSpace(text[end]) &&
           std::string_view("<>/=\"'&").find(text[end]) == npos) {
        ++end;
    }
    if (end == at) refuse();
    return end;
}

// Past an attribute value whose opening quote is at `at`. As in XML, neither kind holds a '<';
// a single-quoted one holds no '"' or '>' either, where libplist would stop or pair quotes.
std::size_t pastAttributeValue(std::string_view text, std::size_t at) {
    const char quote = text[at];
    const std::size_t close = text.find(quote, at + 1);
    if (close == npos) refuse();
    const std::string_view value = text.substr(at + 1, close - at - 1);
    if (value.find('<') != npos) refuse();
    if (quote == '\'' && value.find_first_of("\">") != npos) refuse();
    return close + 1;
}

struct StartTag {
    std::string_view name;
    std::size_t end = 0;  // just past its '>'
    bool selfClosed = false;
};

// A start tag from its '<' at `at`: a name, attributes `name="value"` (or single-quoted), each
// after white space, then '>' or '/>'. Only a '/>' outside the values closes the element.
StartTag startTag(std::string_view text, std::size_t at) {
    const std::size_t nameEnd = pastName(text, at + 1);
    StartTag tag{text.substr(at + 1, nameEnd - at - 1)};
    std::size_t i = nameEnd;
    for (;;) {
        const std::size_t spaced = i;
        i = skipSpace(text, i);
        if (i < text.size() && text[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        if (text.substr(i, 2) == "/>") {
            tag.end = i + 2;
            tag.selfClosed = true;
            return tag;
        }
        if (i == spaced) refuse();
        i = skipSpace(text, pastName(text, i));
        if (i >= text.size() || text[i] != '=') refuse();
        i = skipSpace(text, i + 1);
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) refuse();
        i = pastAttributeValue(text, i);
    }
}

// An end tag from its '<' at `at`: the name and perhaps white space, nothing else.
std::size_t pastEndTag(std::string_view text, std::size_t at, std::string_view& name) {
    const std::size_t nameEnd = pastName(text, at + 2);
    name = text.substr(at + 2, nameEnd - at - 2);
    const std::size_t close = skipSpace(text, nameEnd);
    if (close >= text.size() || text[close] != '>') refuse();
    return close + 1;
}

// A processing instruction ends at the first "?>". libplist skips double-quoted text in it, so
// an odd number of double quotes would make it read on past that end.
std::size_t pastProcessingInstruction(std::string_view text, std::size_t at) {
    const std::size_t close = text.find("?>", at + 2);
    if (close == npos) refuse();
    std::size_t quotes = 0;
    for (std::size_t i = at + 2; i < close; ++i) quotes += text[i] == '"';
    if (quotes % 2 != 0) refuse();
    return close + 2;
}

// The internal subset of a document type declaration, from just past its '[': markup
// declarations with double-quoted literals, ended by "]>". Comments, processing instructions
// and single-quoted literals in it are refused, as libplist only pairs double quotes there.
std::size_t pastInternalSubset(std::string_view text, std::size_t at) {
    for (std::size_t i = at;;) {
        i = text.find_first_of("\"'<]", i);
        if (i == npos) refuse();
        switch (text[i]) {
            case '"':
                i = past(text, i + 1, "\"");
                break;
            case '<':
                if (text.substr(i, 4) == "<!--" || text.substr(i, 2) == "<?") refuse();
                ++i;
                break;
            case ']':
                if (text.substr(i, 2) != "]>") refuse();
                return i + 2;
            default:
                refuse();
        }
    }
}

// A document type declaration from its '<' at `at`: a name and double-quoted identifiers, then
// an internal subset or not, then '>'.
std::size_t pastDocumentType(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 9;;) {
        i = text.find_first_of("\"'<[>", i);
        if (i == npos) refuse();
        switch (text[i]) {
            case '"':
                i = past(text, i + 1, "\"");
                break;
            case '[':
                return pastInternalSubset(text, i + 1);
            case '>':
                return i + 1;
            default:
                refuse();
        }
    }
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

// Past the markup whose '<' is at `at`, keeping the open elements in `open`.
std::size_t pastMarkup(std::string_view text, std::size_t at, std::vector<std::string_view>& open) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) return past(text, at + 4, "-->");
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
    std::vector<std::string_view> open;
    for (std::size_t at = text.find_first_of("<&"); at != npos; at = text.find_first_of("<&", at)) {
        if (text[at] == '&') {
            checkReference(text, at);
            ++at;
        } else {
            at = pastMarkup(text, at, open);
        }
    }
}

}  // namespace quorvel::XmlPlist
