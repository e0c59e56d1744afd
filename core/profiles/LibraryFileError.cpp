/*
 * Turns the reason a library load or save was refused into an exception with a readable message.
 * Callers use the four named factories, since the constructor is private; each passes the value
 * its case carries and an empty path or zero for the rest. The constructor has describe() compose
 * the text for what() and keeps the same values for the accessors and comparison.
 */
#include "core/profiles/LibraryFileError.h"

#include <string>

namespace quorvel {

namespace {

std::string describe(LibraryFileError::Kind kind, const std::filesystem::path& movedTo,
                     std::int64_t version) {
    switch (kind) {
        case LibraryFileError::Kind::damaged:
            return "The profile library could not be read and was moved to " + movedTo.string() +
                   ".";
        case LibraryFileError::Kind::newerVersion:
            return "The profile library was written by a newer version (format " +
                   std::to_string(version) + ").";
        case LibraryFileError::Kind::readBackDiffers:
            return "The profile library would read back differently from what was written, so "
                   "it was not saved.";
        case LibraryFileError::Kind::changedElsewhere:
            return "The profile library was changed by another program, so it was not replaced.";
    }
    return {};
}

}  // namespace

// The base class is initialised before the members, so describe() has read `movedTo` by the time
// it is moved into movedTo_.
LibraryFileError::LibraryFileError(Kind kind, std::filesystem::path movedTo, std::int64_t version)
    : std::runtime_error(describe(kind, movedTo, version)),
      kind_(kind),
      movedTo_(std::move(movedTo)),
      version_(version) {}

LibraryFileError LibraryFileError::damaged(std::filesystem::path movedTo) {
    return LibraryFileError(Kind::damaged, std::move(movedTo), 0);
}

LibraryFileError LibraryFileError::newerVersion(std::int64_t version) {
    return LibraryFileError(Kind::newerVersion, {}, version);
}

LibraryFileError LibraryFileError::readBackDiffers() {
    return LibraryFileError(Kind::readBackDiffers, {}, 0);
}

LibraryFileError LibraryFileError::changedElsewhere() {
    return LibraryFileError(Kind::changedElsewhere, {}, 0);
}

// The message is not compared, as it follows from these three values.
bool LibraryFileError::operator==(const LibraryFileError& other) const {
    return kind_ == other.kind_ && movedTo_ == other.movedTo_ && version_ == other.version_;
}

}  // namespace quorvel
