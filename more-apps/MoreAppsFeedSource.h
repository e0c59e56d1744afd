#pragma once

#include <QUrl>

namespace quorvel {

// One feed to fetch and the entry limit it is judged by.
struct MoreAppsFeedSource {
    QUrl url;
    int maxApps = 0;
    bool operator==(const MoreAppsFeedSource&) const = default;
};

}  // namespace quorvel
