#include "core/dock/DockLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/dock/CodingError.h"
#include "core/dock/DockJsonDecoding.h"
#include "core/dock/DockKey.h"
#include "core/dock/JsonOutput.h"
#include "core/dock/WellFormedText.h"

namespace quorvel {

namespace {

const PlistValue* valueOf(const DomainDictionary& values, std::string_view key) {
    auto found = values.find(std::string(key));
    return found == values.end() ? nullptr : &found->second;
}

double numberOr(const DomainDictionary& values, std::string_view key, double fallback) {
    const PlistValue* value = valueOf(values, key);
    return value ? value->number().value_or(fallback) : fallback;
}

// A section's tile elements; none when the section is missing or not an array.
const PlistValue::Array* elementsOf(const DomainDictionary& values, DockSection section) {
    const PlistValue* value = valueOf(values, key(section));
    return value ? value->arrayValue() : nullptr;
}

bool boolOr(const DomainDictionary& values, std::string_view key, bool fallback) {
    const PlistValue* value = valueOf(values, key);
    return value ? value->boolValue().value_or(fallback) : fallback;
}

// The shortest text that reads back as the same double; whole numbers keep a ".0" so that
// 48 and 48.5 are written in one style.
std::string numberText(double number) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string text(buffer, result.ptr);
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

std::string_view boolText(bool value) {
    return value ? "true" : "false";
}

// Sizes are stored as integers; a size that no integer can hold takes the reader's default
// instead of reaching a conversion whose result is undefined.
PlistValue sizeValue(double size, double fallback) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!std::isfinite(size) || size >= limit || size < -limit) size = fallback;
    return PlistValue::integer(static_cast<std::int64_t>(size));
}

// A Dock's file may hold keys whose bytes are no UTF-8 (its rewrite keeps them as they are). The
// library file writes each bad run as U+FFFD, so two keys of one tile could be written alike and
// not both read back, and the profile would then never save again. A layout takes such keys as
// the file writes them, the later of two alike counting, as for a key given twice. Values stay as
// they are: each reads back as an equal text.
bool holdsIllFormedKey(const PlistValue& value) {
    if (const PlistValue::Array* items = value.arrayValue()) {
        return std::ranges::any_of(*items, holdsIllFormedKey);
    }
    if (const PlistValue::Dictionary* members = value.dictionaryValue()) {
        for (const auto& [key, member] : *members) {
            if (!WellFormedText::isWellFormed(key) || holdsIllFormedKey(member)) return true;
        }
    }
    return false;
}

PlistValue withWellFormedKeys(const PlistValue& value) {
    if (const PlistValue::Array* items = value.arrayValue()) {
        PlistValue::Array made;
        made.reserve(items->size());
        for (const PlistValue& item : *items) made.push_back(withWellFormedKeys(item));
        return PlistValue::array(std::move(made));
    }
    if (const PlistValue::Dictionary* members = value.dictionaryValue()) {
        std::vector<PlistValue::Dictionary::value_type> made;
        made.reserve(members->size());
        for (const auto& [key, member] : *members) {
            made.emplace_back(WellFormedText::wellFormed(key), withWellFormedKeys(member));
        }
        return PlistValue::dictionary(PlistValue::Dictionary::fromUnsorted(std::move(made)));
    }
    return value;
}

DomainDictionary withWellFormedKeys(DomainDictionary values) {
    for (auto& [key, value] : values) {
        if (holdsIllFormedKey(value)) value = withWellFormedKeys(value);
    }
    return values;
}

}  // namespace

DockLayout::DockLayout(const DomainDictionary& domain)
    : values(withWellFormedKeys(DockKey::keep(domain))) {}

DockLayout::DockLayout(DomainDictionary&& domain)
    : values(withWellFormedKeys(DockKey::keep(std::move(domain)))) {}

std::vector<DockTile> DockLayout::tiles(DockSection section) const {
    std::vector<DockTile> result;
    const PlistValue::Array* elements = elementsOf(values, section);
    if (!elements) return result;
    result.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        result.emplace_back((*elements)[i], static_cast<std::int64_t>(i));
    }
    return result;
}

std::vector<DockTile> DockLayout::apps() const {
    return tiles(DockSection::apps);
}

std::vector<DockTile> DockLayout::others() const {
    return tiles(DockSection::others);
}

double DockLayout::tileSize() const {
    return numberOr(values, DockKey::tileSize, 48);
}

double DockLayout::largeSize() const {
    return numberOr(values, DockKey::largeSize, 64);
}

bool DockLayout::magnification() const {
    return boolOr(values, DockKey::magnification, false);
}

bool DockLayout::autohide() const {
    return boolOr(values, DockKey::autohide, false);
}

bool DockLayout::showRecents() const {
    return boolOr(values, DockKey::showRecents, true);
}

DockPosition DockLayout::position() const {
    const PlistValue* value = valueOf(values, DockKey::orientation);
    const std::string* text = value ? value->ifString() : nullptr;
    if (text && *text == "left") return DockPosition::left;
    if (text && *text == "right") return DockPosition::right;
    return DockPosition::bottom;
}

int DockLayout::itemCount() const {
    int count = 0;
    for (DockSection section : {DockSection::apps, DockSection::others}) {
        const PlistValue::Array* elements = elementsOf(values, section);
        if (!elements) continue;
        for (const PlistValue& element : *elements) {
            if (!DockTile::isSpacer(element)) ++count;
        }
    }
    return count;
}

bool DockLayout::isUsable() const {
    const PlistValue* value = valueOf(values, DockKey::apps);
    return value && value->kind() == PlistValue::Kind::array;
}

namespace {

// Only the kept keys are ever written: a layout decoded from a file may carry other keys, and
// those must not reach the Dock's other settings.
DockLayout::Changes changesOf(SharedDictionary kept) {
    DockLayout::Changes result{std::move(kept), {}};
    for (std::string_view key : DockKey::all) {
        if (!result.set.contains(std::string(key))) result.remove.emplace_back(key);
    }
    return result;
}

bool onlyKept(const SharedDictionary& values) {
    return std::all_of(values.begin(), values.end(),
                       [](const auto& member) { return DockKey::isKept(member.first); });
}

}  // namespace

DockLayout::Changes DockLayout::changes() const& {
    if (onlyKept(values)) return changesOf(values);
    return changesOf(DockKey::keep(values.get()));
}

DockLayout::Changes DockLayout::changes() && {
    if (onlyKept(values)) return changesOf(std::move(values));
    return changesOf(DockKey::keep(std::move(values).take()));
}

DockLayout::Signature DockLayout::signature() const {
    Signature result;
    for (const DockTile& tile : apps()) result.apps.push_back(tile.identity());
    for (const DockTile& tile : others()) result.others.push_back(tile.identity());
    const bool magnified = magnification();
    result.settings = {
        numberText(tileSize()),
        magnified ? numberText(largeSize()) : "-",
        std::string(boolText(magnified)),
        std::string(toString(position())),
        std::string(boolText(autohide())),
        std::string(boolText(showRecents())),
    };
    return result;
}

DockLayout DockLayout::make(const std::vector<PlistValue>& apps,
                            const std::vector<PlistValue>& others, std::optional<double> tileSize,
                            std::optional<double> largeSize, std::optional<bool> magnification,
                            std::optional<DockPosition> position, std::optional<bool> autohide,
                            std::optional<bool> showRecents) {
    DomainDictionary domain;
    domain.emplace(DockKey::apps, PlistValue::array(apps));
    domain.emplace(DockKey::others, PlistValue::array(others));
    if (tileSize) domain.emplace(DockKey::tileSize, sizeValue(*tileSize, 48));
    if (largeSize) domain.emplace(DockKey::largeSize, sizeValue(*largeSize, 64));
    if (magnification) domain.emplace(DockKey::magnification, PlistValue::boolean(*magnification));
    if (position) {
        domain.emplace(DockKey::orientation, PlistValue::string(std::string(toString(*position))));
    }
    if (autohide) domain.emplace(DockKey::autohide, PlistValue::boolean(*autohide));
    if (showRecents) domain.emplace(DockKey::showRecents, PlistValue::boolean(*showRecents));
    return DockLayout(domain);
}

nlohmann::json DockLayout::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    nlohmann::json& members = json["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values) members[key] = value.toJson();
    return json;
}

void DockLayout::writeJson(JsonOutput& out) const {
    out.openObject();
    out.key("values");
    out.openObject();
    for (const auto& [key, value] : values) {
        out.key(key);
        value.writeJson(out);
    }
    out.closeObject();
    out.closeObject();
}

DockLayout DockLayout::fromJson(const nlohmann::json& json, const std::string& path) {
    return DockJsonDecoding::decodeLayout(NlohmannNode(json), path);
}

}  // namespace quorvel
