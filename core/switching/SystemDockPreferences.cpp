#include "core/switching/SystemDockPreferences.h"

#include <cmath>

#include "base/ProcessLauncher.h"
#include "core/dock/DockKey.h"
#include "core/switching/DockPreferencesError.h"
#include "core/switching/FilePreferencesStore.h"

namespace quorvel {

namespace {

// PlistValue equality, except that two NaN reals count as the same: a domain holding a NaN must
// still pass the read-back after a switch or a restore.
bool readsBackAs(const PlistValue& written, const PlistValue& read) {
    if (written.kind() != read.kind()) return false;
    switch (written.kind()) {
        case PlistValue::Kind::real:
            if (std::isnan(*written.ifReal()) && std::isnan(*read.ifReal())) return true;
            return written == read;
        case PlistValue::Kind::array: {
            const PlistValue::Array& a = *written.arrayValue();
            const PlistValue::Array& b = *read.arrayValue();
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!readsBackAs(a[i], b[i])) return false;
            }
            return true;
        }
        case PlistValue::Kind::dictionary: {
            const PlistValue::Dictionary& a = *written.dictionaryValue();
            const PlistValue::Dictionary& b = *read.dictionaryValue();
            if (a.size() != b.size()) return false;
            // Both are in key order: the members pair up as they come.
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i->first != j->first || !readsBackAs(i->second, j->second)) return false;
            }
            return true;
        }
        default:
            return written == read;
    }
}

}  // namespace

SystemDockPreferences::SystemDockPreferences()
    : SystemDockPreferences(std::make_shared<FilePreferencesStore>()) {}

SystemDockPreferences::SystemDockPreferences(std::shared_ptr<PreferencesStore> store,
                                             std::string restartCommand)
    : store_(std::move(store)),
      restartCommand_(std::move(restartCommand)),
      domain_(DockKey::domain) {}

DomainDictionary SystemDockPreferences::readDomain() {
    store_->synchronize(domain_);
    // A value with no PlistValue form stays invisible, and so is never written back. The
    // domain is handed over, not copied: the store reads the file again when next used.
    return store_->takeAll(domain_);
}

void SystemDockPreferences::write(const DomainDictionary& set,
                                  const std::vector<std::string>& remove) {
    store_->setMultiple(set, remove, domain_);
    if (!store_->synchronize(domain_)) throw DockPreferencesError::notSaved(store_->saveFailure());

    // The store has just read the file back; what it holds now is compared in place (the Dock's
    // whole domain is not copied for it).
    for (const auto& [key, value] : set) {
        const PlistValue* stored = store_->find(key, domain_);
        if (!stored || !readsBackAs(value, *stored)) throw DockPreferencesError::readBackDiffers();
    }
    for (const std::string& key : remove) {
        if (store_->find(key, domain_)) throw DockPreferencesError::readBackDiffers();
    }
}

void SystemDockPreferences::restartDock() {
    platform::ProcessExit exit = platform::ProcessLauncher::run(restartCommand_, {"Dock"});
    if (exit.status != 0 || exit.reason == platform::ProcessExit::Reason::signalled) {
        throw DockPreferencesError::restartFailed(exit.status);
    }
}

}  // namespace quorvel
