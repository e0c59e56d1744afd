#include "core/profiles/Profile.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>

#include "core/dock/JsonMembers.h"
#include "core/dock/UnicodeText.h"

namespace quorvel {

namespace {

bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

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
    using namespace JsonMembers;
    requireObject(json, path);

    Uuid id = uuidOr(json, "id", Uuid::random(), path);
    std::string name = stringOr(json, "name", "", path);
    std::string symbol = stringOr(json, "symbol", std::string(defaultSymbol), path);
    DockLayout layout;
    if (auto* member = find(json, "layout")) {
        layout = DockLayout::fromJson(*member, join(path, "layout"));
    }
    ReferenceDate created = numberOr(json, "created", now, path);
    ReferenceDate saved = numberOr(json, "saved", created, path);

    Profile profile(id, name, symbol, std::move(layout), created, saved);
    // A symbol this build does not know may come from a newer one: keep it for the round trip.
    profile.symbol = std::move(symbol);
    return profile;
}

}  // namespace quorvel
