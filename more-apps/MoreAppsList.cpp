/*
 * Fills the list from memory or the loader at construction, then optionally from the network.
 * Feeds from either path go through apply(), which filters them and signals differences. The
 * process-wide memory lets a later list start without asking its loader.
 */
#include "more-apps/MoreAppsList.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace quorvel {

MoreAppsList::MoreAppsList(MoreAppsConfig config, MoreAppsLoader loader, bool useMemory,
                           QObject* parent)
    : QObject(parent), config_(std::move(config)), loader_(std::move(loader)) {
    if (useMemory && memory()) {
        apply(memory()->first, memory()->second);
        return;
    }
    MoreAppsLoader::Current current = loader_.current();
    // Without a feed the list stays empty with source none, and the memory is left for a later
    // list to fill.
    if (!current.feed) return;
    apply(*current.feed, current.source);
    // The feed is moved away here, so apply() has to come first.
    if (useMemory) memory() = std::pair(std::move(*current.feed), current.source);
}

void MoreAppsList::refresh() {
    if (!config_.allowsNetwork) return;
    QPointer<MoreAppsList> list(this);
    // The worker gets its own copy of the loader, because this list may be deleted during the
    // fetch. It carries the guarded pointer along but does not look at it.
    QThreadPool::globalInstance()->start([fetcher = loader_, list]() mutable {
        std::optional<MoreAppsFeed> fetched = fetcher.refreshIfDue();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        // Posted to the application object, not to the list, so the call still arrives when the
        // list is gone and the memory can be updated.
        QMetaObject::invokeMethod(
            application,
            [list, fetched = std::move(fetched)] {
                if (fetched) memory() = std::pair(*fetched, MoreAppsSource::cache);
                if (!list) return;
                if (fetched) list->apply(*fetched, MoreAppsSource::network);
                // Also emitted when nothing was fetched, so a listener learns that the attempt is
                // over.
                emit list->refreshed();
            },
            Qt::QueuedConnection);
    });
}

void MoreAppsList::apply(const MoreAppsFeed& feed, MoreAppsSource source) {
    std::vector<MoreAppsEntry> shown = visible(feed.apps, config_);
    // Whole entries are compared in order, so a mere reordering counts as a change. During
    // appsChanged(), source() still returns the previous source.
    if (shown != apps_) {
        apps_ = std::move(shown);
        emit appsChanged();
    }
    if (source != source_) {
        source_ = source;
        emit sourceChanged();
    }
}

std::vector<MoreAppsEntry> MoreAppsList::visible(const std::vector<MoreAppsEntry>& entries,
                                                 const MoreAppsConfig& config) {
    std::vector<MoreAppsEntry> shown;
    for (const MoreAppsEntry& entry : entries) {
        if (entry.id == config.thisApp) continue;
        // Both identifiers must be present to match; an entry without one can be hidden as the
        // host only by its id.
        if (config.bundleID && entry.bundleId && *config.bundleID == *entry.bundleId) continue;
        if (!config.isDirect && !entry.isAppStore()) continue;
        shown.push_back(entry);
    }
    return shown;
}

MoreAppsList::Memory& MoreAppsList::memory() {
    static Memory kept;
    return kept;
}

}  // namespace quorvel
