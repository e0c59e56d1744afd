#pragma once

#include <QObject>
#include <optional>
#include <utility>
#include <vector>

#include "more-apps/MoreAppsConfig.h"
#include "more-apps/MoreAppsEntry.h"
#include "more-apps/MoreAppsFeed.h"
#include "more-apps/MoreAppsLoader.h"
#include "more-apps/MoreAppsSource.h"

namespace quorvel {

// The entries of the maker's other apps to show, and where they came from. Starts at once from
// what is already here (the feed an earlier list left in the process's memory, the cache or the
// fallback feed) and can refresh itself from the network when the host allows it. Never lists
// the host itself, nor, in an App Store build, an entry that does not lead to the App Store.
// Main thread only; notifies only of real changes.
class MoreAppsList : public QObject {
    Q_OBJECT

public:
    using Memory = std::optional<std::pair<MoreAppsFeed, MoreAppsSource>>;

    // With `useMemory`, starts from the process's memory when it holds a feed, and fills it
    // when the loader gives one.
    MoreAppsList(MoreAppsConfig config, MoreAppsLoader loader, bool useMemory,
                 QObject* parent = nullptr);

    const std::vector<MoreAppsEntry>& apps() const { return apps_; }
    MoreAppsSource source() const { return source_; }
    const MoreAppsConfig& config() const { return config_; }
    const MoreAppsLoader& loader() const { return loader_; }

    // Without network permission, returns at once and changes nothing. Otherwise the loader
    // fetches on a worker thread and the result comes back to this thread: a new feed is shown
    // (source network) and kept in memory (source cache, as the loader has cached it by then),
    // even when this list is gone by then. Emits refreshed() when done.
    void refresh();

    // Shows a feed's visible entries with their source.
    void apply(const MoreAppsFeed& feed, MoreAppsSource source);

    // The entries to show, in feed order.
    static std::vector<MoreAppsEntry> visible(const std::vector<MoreAppsEntry>& entries,
                                              const MoreAppsConfig& config);

    // The last feed that a list found or fetched, shared by every list of the process. Main
    // thread only.
    static Memory& memory();

signals:
    void appsChanged();
    void sourceChanged();
    void refreshed();

private:
    MoreAppsConfig config_;
    MoreAppsLoader loader_;
    std::vector<MoreAppsEntry> apps_;
    MoreAppsSource source_ = MoreAppsSource::none;
};

}  // namespace quorvel
