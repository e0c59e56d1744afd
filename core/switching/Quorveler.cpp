#include "core/switching/Quorveler.h"

#include "core/switching/QuorvelError.h"

namespace quorvel {

Quorveler::Quorveler(std::shared_ptr<DockPreferences> preferences, BackupShelf backups,
                     std::shared_ptr<const FileLocator> locator, Clock now)
    : preferences_(std::move(preferences)),
      backups_(std::move(backups)),
      locator_(std::move(locator)),
      now_(std::move(now)) {}

DockLayout Quorveler::currentLayout() const {
    return DockLayout(preferences_->readDomain());
}

Quorveler::Outcome Quorveler::apply(const DockLayout& layout) {
    if (!layout.isUsable()) throw QuorvelError(QuorvelError::Kind::noApps);
    // The whole domain, every key: the original backup is the Dock as it was before the first
    // switch ever. The domain serves only that backup, so once there is one it is not read
    // here (the write reads the file anyway, and fails the same way when it can't).
    std::optional<std::filesystem::path> original;
    if (!backups_.hasOriginal()) original = backups_.saveOriginal(preferences_->readDomain());

    DockLayout::Prepared prepared = layout.prepared(*locator_);
    DockLayout::Changes changes = std::move(prepared.layout).changes();
    preferences_->write(changes.set, changes.remove);
    preferences_->restartDock();
    return Outcome{std::move(prepared.skipped), std::move(prepared.moved), std::move(original)};
}

std::filesystem::path Quorveler::restore(const std::filesystem::path& backup) {
    DomainDictionary restored = backups_.load(backup);
    DomainDictionary current = preferences_->readDomain();
    std::filesystem::path saved = backups_.save(current, DockBackup::Kind::beforeRestore, now_());

    // The domain's keys are already in ascending byte order.
    std::vector<std::string> remove;
    for (const auto& [key, value] : current) {
        if (!restored.contains(key)) remove.push_back(key);
    }
    preferences_->write(restored, remove);
    preferences_->restartDock();
    return saved;
}

std::filesystem::path Quorveler::restoreOriginal() {
    if (!backups_.hasOriginal()) throw QuorvelError(QuorvelError::Kind::noOriginal);
    return restore(backups_.originalURL());
}

std::filesystem::path Quorveler::backUpNow() {
    DomainDictionary domain = preferences_->readDomain();
    return backups_.save(domain, DockBackup::Kind::manual, now_());
}

}  // namespace quorvel
