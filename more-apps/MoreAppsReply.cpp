/*
 * Looks a header up by scanning the list in order, so the first duplicate wins.
 */
#include "more-apps/MoreAppsReply.h"

namespace quorvel {

std::optional<QByteArray> MoreAppsReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

}  // namespace quorvel
