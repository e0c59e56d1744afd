/*
 * Filters a preferences domain down to the keys listed in DockKey::all, by exact name, either
 * copying the entries or moving them out.
 */
#include "core/dock/DockKey.h"

#include <algorithm>

namespace quorvel {

bool DockKey::isKept(std::string_view key) {
    return std::ranges::find(all, key) != all.end();
}

DomainDictionary DockKey::keep(const DomainDictionary& domain) {
    DomainDictionary kept;
    for (const auto& [key, value] : domain) {
        if (isKept(key)) kept.emplace(key, value);
    }
    return kept;
}

DomainDictionary DockKey::keep(DomainDictionary&& domain) {
    DomainDictionary kept;
    // In key order, so each is added after the last.
    for (auto& [key, value] : domain) {
        if (isKept(key)) kept.emplace(std::move(key), std::move(value));
    }
    // Leaves the caller an empty dictionary instead of one with moved-from entries.
    domain.clear();
    return kept;
}

}  // namespace quorvel
