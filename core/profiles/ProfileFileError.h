#pragma once

#include <cstdint>
#include <stdexcept>

namespace quorvel {

// Why an export file was refused, or why profiles were not exported.
class ProfileFileError : public std::runtime_error {
public:
    enum class Kind { newerVersion, notAProfile, noApps, readBackDiffers };

    // The file's version, 2 or more.
    static ProfileFileError newerVersion(std::int64_t version);
    // Not the envelope's JSON, the wrong or no format tag, or no profiles.
    static ProfileFileError notAProfile();
    // A profile's layout has no "persistent-apps" array.
    static ProfileFileError noApps();
    // The text an export made would not read back as the profiles it was written from.
    static ProfileFileError readBackDiffers();

    Kind kind() const { return kind_; }
    std::int64_t version() const { return version_; }  // newerVersion only

    // The case and the version.
    bool operator==(const ProfileFileError& other) const;

private:
    ProfileFileError(Kind kind, std::int64_t version);
    Kind kind_;
    std::int64_t version_ = 0;
};

}  // namespace quorvel
