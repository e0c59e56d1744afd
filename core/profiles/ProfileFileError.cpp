/*
 * Makes the errors that refuse an import or stop an export, each pairing a kind with a version (0
 * except for newerVersion) and getting its message text when constructed.
 */
#include "core/profiles/ProfileFileError.h"

#include <string>

namespace quorvel {

namespace {

std::string describe(ProfileFileError::Kind kind, std::int64_t version) {
    switch (kind) {
        case ProfileFileError::Kind::newerVersion:
            return "The file was made by a newer version (format " + std::to_string(version) + ").";
        case ProfileFileError::Kind::notAProfile:
            return "The file is not a profile file.";
        case ProfileFileError::Kind::noApps:
            return "A profile in the file has no app list.";
        case ProfileFileError::Kind::readBackDiffers:
            return "The profiles would read back differently from what was written, so the file "
                   "was not written.";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is given no message.
    return {};
}

}  // namespace

// The base is built before the members, so the message is made from the parameters, not from
// `kind_` and `version_`.
ProfileFileError::ProfileFileError(Kind kind, std::int64_t version)
    : std::runtime_error(describe(kind, version)), kind_(kind), version_(version) {}

ProfileFileError ProfileFileError::newerVersion(std::int64_t version) {
    return ProfileFileError(Kind::newerVersion, version);
}

ProfileFileError ProfileFileError::notAProfile() {
    return ProfileFileError(Kind::notAProfile, 0);
}

ProfileFileError ProfileFileError::noApps() {
    return ProfileFileError(Kind::noApps, 0);
}

ProfileFileError ProfileFileError::readBackDiffers() {
    return ProfileFileError(Kind::readBackDiffers, 0);
}

bool ProfileFileError::operator==(const ProfileFileError& other) const {
    return kind_ == other.kind_ && version_ == other.version_;
}

}  // namespace quorvel
