#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/model/Clock.h"

namespace quorvel {

// Tells when another program may have changed the library file: a sync tool renaming its copy
// over it, an editor writing it in place, the file removed or made anew. Watches the file and its
// folder, and calls `changed` on the main thread a moment after the first of a burst of events,
// so that a tool's several steps make one look. Our own saves are noticed as well: what follows
// tells them apart.
class LibraryWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds gatherDelay{300};

    LibraryWatcher(std::filesystem::path file, std::shared_ptr<Clock> clock,
                   std::function<void()> changed, QObject* parent = nullptr);
    ~LibraryWatcher() override;

    // Watches the file and its folder again where they exist now: a file renamed over, or a
    // folder made since, is not watched otherwise.
    void watch();

private:
    void noted();

    std::filesystem::path file_;
    std::shared_ptr<Clock> clock_;
    std::function<void()> changed_;
    QFileSystemWatcher watcher_;
    std::shared_ptr<ScheduledTask> pending_;
};

}  // namespace quorvel
