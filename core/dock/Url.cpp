/*
 * Checks URL text in one pass, notes where scheme, host and path stand as offsets, and later cuts
 * the stored text at those offsets. Both ways to build a Url go through layoutOf, so text and
 * offsets are set together and must stay a pair. The path questions build on each other: path()
 * cuts first and decodes afterwards, standardizedPath() and lastPathComponent() split that decoded
 * path, and the extension comes from the last component. Because splitting follows decoding, an
 * escaped "%2F" separates components like a plain slash.
 */
#include "core/dock/Url.h"

#include <array>
#include <filesystem>
#include <vector>

namespace quorvel {

namespace {

// Plain range comparisons keep this to ASCII whatever the locale, accept a negative char, and can
// run at compile time for the table below.
constexpr bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
constexpr bool isSubDelim(char c) {
    switch (c) {
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
            return true;
        default:
            return false;
    }
}
constexpr bool isGenDelim(char c) {
    switch (c) {
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':
            return true;
        default:
            return false;
    }
}
// A character a path segment may hold as it is (pchar without the percent escape).
bool isPathChar(char c) {
    return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@';
}

// The caller must have checked the character with isHex; any other character yields a meaningless
// number.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// The characters a URL may hold unencoded, looked up rather than compared one class at a time:
// every tile's URL is parsed on each switch.
constexpr std::array<bool, 256> urlCharacters = [] {
    std::array<bool, 256> table{};
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop. "%"
    // and the bytes from 0x80 up stay false, so a percent sign has to be handled before the table
    // is asked.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        table[static_cast<std::size_t>(byte)] = isUnreserved(c) || isSubDelim(c) || isGenDelim(c);
    }
    return table;
}();

// Every character is one a URL may hold unencoded, and every "%" starts a two-digit escape.
bool hasOnlyUrlCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "a%4" the sign is at 1, and 1 + 2 reaches
            // the size 3, so the text is refused.
            if (i + 2 >= text.size()) return false;
            if (!isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
        } else if (!urlCharacters[static_cast<unsigned char>(c)]) {
            return false;
        }
    }
    return true;
}

// The first of `chars` in `text` from `from` on. The sets here are a few characters, so each
// character of the text is compared with them in place rather than searched for in the set
// (string_view::find_first_of calls memchr on the set once per character of the text).
std::size_t firstOf(std::string_view text, std::string_view chars, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        for (char c : chars) {
            if (text[i] == c) return i;
        }
    }
    return std::string_view::npos;
}

bool containsAny(std::string_view text, std::string_view chars) {
    return firstOf(text, chars) != std::string_view::npos;
}

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". A "%" without two hex digits is
// copied as it stands. The result is raw bytes and need not be valid UTF-8.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            // For "%4A" this is 4 * 16 + 10 = 74, the letter "J".
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Stopping at one character keeps the root: "//" becomes "/", and an empty path stays empty.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The authority's host: after any "user@", before any ":port". Nothing when the authority is
// malformed. IP literals lose their brackets.
std::optional<std::pair<std::size_t, std::size_t>> hostRange(std::string_view authority) {
    std::size_t start = 0;
    if (std::size_t at = authority.find('@'); at != std::string_view::npos) {
        if (containsAny(authority.substr(0, at), "[]")) return std::nullopt;
        start = at + 1;
    }
    std::string_view rest = authority.substr(start);
    if (rest.find('@') != std::string_view::npos) return std::nullopt;
    std::size_t hostBegin = start;
    std::size_t hostEnd = 0;
    // Counted from the start of rest, unlike hostBegin and hostEnd, which count from the start of
    // the authority.
    std::size_t afterHost = 0;
    if (!rest.empty() && rest.front() == '[') {
        std::size_t close = rest.find(']');
        // A closing bracket at 1 means "[]", an address without content.
        if (close == std::string_view::npos || close < 2) return std::nullopt;
        std::string_view literal = rest.substr(1, close - 1);
        if (containsAny(literal, "[/?#")) return std::nullopt;
        hostBegin = start + 1;
        hostEnd = start + close;
        afterHost = close + 1;
    } else {
        // Without a colon this is npos, and the substr below then takes all of rest as the name.
        std::size_t colon = rest.find(':');
        std::string_view name = rest.substr(0, colon);
        if (containsAny(name, "[]")) return std::nullopt;
        hostEnd = start + name.size();
        afterHost = name.size();
    }
    std::string_view port = rest.substr(afterHost);
    // Whatever follows the host must be a colon and digits; a lone ":" passes as an empty port.
    if (!port.empty()) {
        if (port.front() != ':') return std::nullopt;
        for (char c : port.substr(1)) {
            if (!isDigit(c)) return std::nullopt;
        }
    }
    return std::make_pair(hostBegin, hostEnd);
}

// Works byte by byte, so "é" becomes "%C3%A9". A "%" in the path is itself written as "%25", and
// "?" and "#" are escaped too, so decoding gives the path back and nothing in it reads as a query
// or fragment.
std::string percentEncodedPath(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size() + 8);
    for (char c : path) {
        if (c == '/' || isPathChar(c)) {
            out.push_back(c);
        } else {
            // Where char is signed, bytes from 0x80 up are negative, and the shift below would
            // index before the digits.
            auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0xF]);
        }
    }
    return out;
}

}  // namespace

std::optional<Url::Layout> Url::layoutOf(std::string_view text) {
    if (text.empty() || !hasOnlyUrlCharacters(text)) return std::nullopt;
    Layout layout;
    std::size_t pos = 0;
    if (isAlpha(text[0])) {
        // A scheme counts only if the run of allowed characters ends at a colon; in "a/b:c" it
        // ends at the slash, and pos stays 0. The first character is a letter, so a real schemeEnd
        // is at least 1 and 0 is free to mean none.
        std::size_t i = 1;
        while (i < text.size() && (isAlpha(text[i]) || isDigit(text[i]) || text[i] == '+' ||
                                   text[i] == '-' || text[i] == '.')) {
            ++i;
        }
        if (i < text.size() && text[i] == ':') {
            layout.schemeEnd = i;
            pos = i + 1;
        }
    }
    if (text.substr(pos).starts_with("//")) {
        std::size_t begin = pos + 2;
        std::size_t end = firstOf(text, "/?#", begin);
        if (end == std::string_view::npos) end = text.size();
        auto host = hostRange(text.substr(begin, end - begin));
        if (!host) return std::nullopt;
        // Set for an empty host too, so host() also compares the two offsets.
        layout.hasHost = true;
        layout.hostBegin = begin + host->first;
        layout.hostEnd = begin + host->second;
        pos = end;
    }
    std::size_t pathEnd = firstOf(text, "?#", pos);
    if (pathEnd == std::string_view::npos) pathEnd = text.size();
    std::string_view path = text.substr(pos, pathEnd - pos);
    if (containsAny(path, "[]")) return std::nullopt;
    // In a relative reference a colon in the first segment would read as a scheme.
    if (layout.schemeEnd == 0 && !layout.hasHost) {
        // Reached with a colon when no scheme was recognised before it, as in "1a:b"; "./a:b"
        // passes because its first segment is ".".
        std::string_view first = path.substr(0, path.find('/'));
        if (first.find(':') != std::string_view::npos) return std::nullopt;
    }
    layout.pathBegin = pos;
    layout.pathEnd = pathEnd;
    std::string_view rest = text.substr(pathEnd);
    if (containsAny(rest, "[]")) return std::nullopt;
    // The first "#" opens the fragment, which may not hold another. Query and fragment are checked
    // here but get no offsets.
    if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        if (rest.find('#', hash + 1) != std::string_view::npos) return std::nullopt;
    }
    return layout;
}

std::optional<Url> Url::parse(std::string_view text) {
    auto layout = layoutOf(text);
    if (!layout) return std::nullopt;
    return Url(std::string(text), *layout);
}

Url Url::fromFilePath(std::string_view path, bool isDirectory) {
    std::string absolute(path);
    if (absolute.empty() || absolute.front() != '/') {
        std::error_code error;
        // This overload reports failure through error instead of throwing, and the root then
        // stands in for the directory.
        std::string base = std::filesystem::current_path(error).string();
        if (error || base.empty()) base = "/";
        if (base.back() != '/') base.push_back('/');
        absolute = base + absolute;
    }
    // The step above leaves at least a "/" in absolute, so back() has a character to read.
    if (isDirectory && absolute.back() != '/') absolute.push_back('/');
    std::string text = "file://" + percentEncodedPath(absolute);
    // An encoded absolute path always parses; the fallback only keeps the value well-formed.
    Layout layout = layoutOf(text).value_or(Layout{});
    return Url(std::move(text), layout);
}

std::string Url::scheme() const {
    std::string s = text_.substr(0, layout_.schemeEnd);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::optional<std::string> Url::host() const {
    if (!layout_.hasHost || layout_.hostEnd == layout_.hostBegin) return std::nullopt;
    return text_.substr(layout_.hostBegin, layout_.hostEnd - layout_.hostBegin);
}

// Cutting before decoding keeps an escaped "%3F" inside the path instead of letting it end the
// path as a "?" would.
std::string Url::path() const {
    std::string_view encoded(text_);
    encoded = encoded.substr(layout_.pathBegin, layout_.pathEnd - layout_.pathBegin);
    return withoutTrailingSlash(percentDecoded(encoded));
}

bool Url::isFileUrl() const {
    return scheme() == "file";
}

// Works on the text alone and does not ask the file system, so symbolic links are not followed.
// "/a/./b/../c//d" gives "/a/c/d", and "../../a/../b" gives "../../b".
std::string Url::standardizedPath() const {
    std::string decoded = path();
    bool absolute = !decoded.empty() && decoded.front() == '/';
    // These views point into decoded, which must stay alive and unchanged until out is built.
    std::vector<std::string_view> segments;
    std::string_view rest(decoded);
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // A kept ".." cannot be cancelled by the next one, so it is not popped. At the root of
            // an absolute path ".." is dropped: "/../a" gives "/a".
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
            } else if (!absolute) {
                segments.push_back(segment);  // a relative path keeps what it cannot resolve
            }
            continue;
        }
        segments.push_back(segment);
    }
    // A relative path that resolves away entirely, such as "a/..", comes out empty.
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out.push_back('/');
        out.append(segments[i]);
    }
    return out;
}

std::string Url::lastPathComponent() const {
    std::string p = path();
    if (p == "/") return std::string();
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Only the part after the last dot counts: "a.tar.gz" gives "gz".
std::string Url::pathExtension() const {
    std::string last = lastPathComponent();
    std::size_t dot = last.rfind('.');
    // A leading dot names a hidden file, not an extension; "name." has none either.
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return std::string();
    return last.substr(dot + 1);
}

std::string Url::lastComponentWithoutExtension() const {
    std::string last = lastPathComponent();
    std::string ext = pathExtension();
    if (ext.empty()) return last;
    // The extra 1 is the dot: "a.tar.gz" keeps 8 - 2 - 1 = 5 characters, "a.tar".
    return last.substr(0, last.size() - ext.size() - 1);
}

}  // namespace quorvel
