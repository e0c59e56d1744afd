/*
 * Builds, cleans, compares and writes one saved Dock set-up. The constructor repairs rather than
 * refuses: the name goes through clean(), which walks it twice by code point, and a symbol not in
 * symbols() becomes the default. Decoding uses the same constructor, so names read from a file are
 * cleaned too. toJson() and writeJson() must change together, since they give the same text.
 */
#include "core/profiles/Profile.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>

#include "core/dock/JsonOutput.h"
#include "core/dock/UnicodeText.h"
#include "core/profiles/ProfileJsonDecoding.h"

namespace quorvel {

namespace {

// Each code point is judged alone, so a CR LF pair counts as two breaks and clean() makes two
// spaces of it.
bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The tab is a control character, not a space separator, so it needs its own test.
bool isBlank(UChar32 c) {
    return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR;
}

// Visits every scalar of UTF-8 text with its byte range; an ill-formed byte comes as a negative c.
template <typename Visit>
void forEachScalar(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        std::int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves `i` past what it read, which is what ends the loop: a two-byte "é" at 0
        // leaves `start` at 0 and `i` at 2.
        U8_NEXT(bytes, i, length, c);
        visit(c, static_cast<std::size_t>(start), static_cast<std::size_t>(i));
    }
}

}  // namespace

const std::vector<std::string>& Profile::symbols() {
    static const std::vector<std::string> names = {
        "briefcase",  "graduationcap", "play.tv",    "gamecontroller",
        "paintbrush", "house",         "music.note", "hammer",
        "book",       "airplane",      "star",       std::string(defaultSymbol)};
    return names;
}

bool Profile::isKnownSymbol(std::string_view symbol) {
    const auto& names = symbols();
    return std::find(names.begin(), names.end(), symbol) != names.end();
}

Profile::Profile(Uuid identifier, std::string_view givenName, std::string_view givenSymbol,
                 DockLayout dockLayout, ReferenceDate createdAt,
                 std::optional<ReferenceDate> savedAt)
    : id(identifier),
      name(clean(givenName)),
      symbol(isKnownSymbol(givenSymbol) ? givenSymbol : defaultSymbol),
      layout(std::move(dockLayout)),
      created(createdAt),
      saved(savedAt.value_or(createdAt)) {}

std::string Profile::clean(std::string_view name) {
    std::string oneLine;
    oneLine.reserve(name.size());
    forEachScalar(name, [&](UChar32 c, std::size_t start, std::size_t end) {
        if (c >= 0 && isLineBreak(c)) {
            oneLine.push_back(' ');
        } else {
            oneLine.append(name.substr(start, end - start));
        }
    });

    // The two start crossed, so an empty or all-blank name leaves them crossed and gives an empty
    // result. "  My Dock " gives first = 2 and last = 9, hence "My Dock"; the inner blank stays
    // because later characters move `last` past it.
    std::size_t first = oneLine.size();
    std::size_t last = 0;
    forEachScalar(oneLine, [&](UChar32 c, std::size_t start, std::size_t end) {
        if (c >= 0 && isBlank(c)) return;
        first = std::min(first, start);
        last = end;
    });
    if (first >= last) return {};
    return UnicodeText::prefixCharacters(std::string_view(oneLine).substr(first, last - first),
                                         maxNameLength);
}

bool Profile::operator==(const Profile& other) const {
    return id == other.id && UnicodeText::canonicallyEqual(name, other.name) &&
           UnicodeText::canonicallyEqual(symbol, other.symbol) && layout == other.layout &&
           created == other.created && saved == other.saved;
}

nlohmann::json Profile::toJson() const {
    return nlohmann::json{{"id", id.text()},           {"name", name},       {"symbol", symbol},
                          {"layout", layout.toJson()}, {"created", created}, {"saved", saved}};
}

Profile Profile::fromJson(const nlohmann::json& json, ReferenceDate now, const std::string& path) {
    return ProfileJsonDecoding::decodeProfile(NlohmannNode(json), now, path);
}

// Keys go out in alphabetical order by hand, because the tree of toJson() sorts its own; a new
// field belongs at its sorted place.
void Profile::writeJson(JsonOutput& out) const {
    out.openObject();
    out.key("created");
    out.real(created);
    out.key("id");
    out.string(id.text());
    out.key("layout");
    layout.writeJson(out);
    out.key("name");
    out.string(name);
    out.key("saved");
    out.real(saved);
    out.key("symbol");
    out.string(symbol);
    out.closeObject();
}

}  // namespace quorvel
