/*
 * Turns backup kinds into names and back, with the parser comparing against toString's own output
 * so that both directions share one spelling.
 */
#include "core/switching/DockBackup.h"

namespace quorvel {

std::string_view toString(DockBackup::Kind kind) {
    switch (kind) {
        case DockBackup::Kind::original:
            return "original";
        case DockBackup::Kind::beforeRestore:
            return "beforeRestore";
        case DockBackup::Kind::manual:
            return "manual";
    }
    return "manual";
}

std::optional<DockBackup::Kind> dockBackupKindFromString(std::string_view text) {
    // A kind added to the enum must join this list too, or its name parses as none.
    for (DockBackup::Kind kind :
         {DockBackup::Kind::original, DockBackup::Kind::beforeRestore, DockBackup::Kind::manual}) {
        if (toString(kind) == text) return kind;
    }
    return std::nullopt;
}

}  // namespace quorvel
