#pragma once

#include <filesystem>

namespace quorvel {

// Two versions of the library: another program changed the library file while Quorvel held
// changes not yet saved, so Quorvel left the file as the other program made it and wrote its own
// library beside it. Both stay until the user chooses which one Quorvel goes on with.
struct LibraryConflict {
    // Quorvel's version: "profiles (Quorvel <date and time>).json" beside the library file.
    std::filesystem::path copy;
    // Written as the last run quit, when no window could ask: told at this start.
    bool fromLastRun = false;

    // Which version the user chose to go on with.
    enum class Choice {
        // Quorvel's copy takes the file's place; what is there now is kept beside it.
        quorvels,
        // The file as it is now is read; Quorvel's copy stays beside it.
        otherProgram,
        // Closed without a choice: both stay where they are.
        undecided,
    };

    bool operator==(const LibraryConflict&) const = default;
};

}  // namespace quorvel
