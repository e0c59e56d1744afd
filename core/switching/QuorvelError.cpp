/*
 * Pairs each reason for refusing with a fixed message, picked while the runtime_error base is
 * being built.
 */
#include "core/switching/QuorvelError.h"

namespace quorvel {

namespace {
const char* messageOf(QuorvelError::Kind kind) {
    switch (kind) {
        case QuorvelError::Kind::noApps:
            return "The layout has no app list.";
        case QuorvelError::Kind::noOriginal:
            return "There is no original Dock backup to restore.";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "The Dock was not changed.";
}
}  // namespace

QuorvelError::QuorvelError(Kind kind) : std::runtime_error(messageOf(kind)), kind_(kind) {}

}  // namespace quorvel
