#pragma once

#include "bench/DockDomainFixture.h"
#include "bench/FileStoreFixture.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/Quorveler.h"

namespace quorvel::bench {

// A switcher over a temporary file store of a 60-tile Dock and two layouts taken in turn, so
// every switch really changes the file. The original backup is written once, when it is made,
// so that no timed switch pays for it.
class SwitchPair {
public:
    SwitchPair()
        : domain_(dockDomain(60)),
          files_(domain_),
          switcher_(files_.preferences(), BackupShelf(files_.folder() / "Backups"),
                    files_.locator()),
          first_(domain_),
          second_(domain_) {
        DomainDictionary& second = second_.values.edit();
        second["tilesize"] = PlistValue::real(36);
        second.erase("largesize");
        switcher_.apply(first_);
    }

    // Switches to the layout not in the Dock now.
    Quorveler::Outcome switchOnce() {
        turn_ = !turn_;
        return switcher_.apply(turn_ ? second_ : first_);
    }

    const FileStoreFixture& files() const { return files_; }

private:
    DomainDictionary domain_;
    FileStoreFixture files_;
    Quorveler switcher_;
    DockLayout first_;
    DockLayout second_;
    bool turn_ = false;
};

}  // namespace quorvel::bench
