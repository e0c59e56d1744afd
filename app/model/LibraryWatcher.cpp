/*
 * Gathers bursts of file system events into single calls of `changed_`. Each event reaches
 * `noted`, which renews the watches and schedules a task on the clock unless one is pending.
 */
#include "app/model/LibraryWatcher.h"

#include <QPointer>
#include <QString>

namespace quorvel {

LibraryWatcher::LibraryWatcher(std::filesystem::path file, std::shared_ptr<Clock> clock,
                               std::function<void()> changed, QObject* parent)
    : QObject(parent),
      file_(std::move(file)),
      clock_(std::move(clock)),
      changed_(std::move(changed)) {
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LibraryWatcher::noted);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LibraryWatcher::noted);
    watch();
}

LibraryWatcher::~LibraryWatcher() {
    if (pending_) pending_->cancel();
}

void LibraryWatcher::watch() {
    const QString folder = QString::fromStdString(file_.parent_path().string());
    const QString file = QString::fromStdString(file_.string());
    std::error_code error;
    // A path that does not exist cannot be watched, so the folder's watch is what reports the file
    // being made anew.
    if (!watcher_.directories().contains(folder) &&
        std::filesystem::is_directory(file_.parent_path(), error)) {
        watcher_.addPath(folder);
    }
    if (!watcher_.files().contains(file) && std::filesystem::exists(file_, error)) {
        watcher_.addPath(file);
    }
}

void LibraryWatcher::noted() {
    watch();
    // Later events do not extend the delay: events at 0 and 200 ms give one call at about 300 ms.
    if (pending_) return;
    pending_ = clock_->schedule(gatherDelay, [self = QPointer<LibraryWatcher>(this)] {
        if (!self) return;
        self->pending_.reset();
        // A file missing at the first event, halfway through a replacement, may be back by now.
        self->watch();
        if (self->changed_) self->changed_();
    });
}

}  // namespace quorvel
