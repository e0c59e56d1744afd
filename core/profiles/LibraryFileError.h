#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace quorvel {

// Why the library file was not loaded or not saved. Other failures (reading, moving, writing) are
// thrown as std::filesystem::filesystem_error, and an unwritable value as EncodingError.
class LibraryFileError : public std::runtime_error {
public:
    enum class Kind { damaged, newerVersion, readBackDiffers, changedElsewhere };

    // The file could not be decoded and was moved to `movedTo`, in the same folder.
    static LibraryFileError damaged(std::filesystem::path movedTo);
    // The file's "version" is greater than the one this build writes; the file is untouched.
    static LibraryFileError newerVersion(std::int64_t version);
    // The text a save made would not read back as the library it was written from; the file is
    // untouched.
    static LibraryFileError readBackDiffers();
    // Another program changed the file since it was last read or written; it is untouched.
    static LibraryFileError changedElsewhere();

    Kind kind() const { return kind_; }
    const std::filesystem::path& movedTo() const { return movedTo_; }  // damaged only
    std::int64_t version() const { return version_; }                  // newerVersion only

    // The case and its value.
    bool operator==(const LibraryFileError& other) const;

private:
    LibraryFileError(Kind kind, std::filesystem::path movedTo, std::int64_t version);
    Kind kind_;
    std::filesystem::path movedTo_;
    std::int64_t version_ = 0;
};

}  // namespace quorvel
