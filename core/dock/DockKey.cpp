#include "core/dock/DockKey.h"

#include <algorithm>
#include <iterator>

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
    for (auto at = domain.begin(); at != domain.end();) {
        auto next = std::next(at);
        if (isKept(at->first)) kept.insert(domain.extract(at));
        at = next;
    }
    return kept;
}

}  // namespace quorvel
