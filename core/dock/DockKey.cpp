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

}  // namespace quorvel
