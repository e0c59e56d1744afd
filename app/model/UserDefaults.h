#pragma once

#include <QSettings>

namespace quorvel {

// The application's user defaults: the settings store of organisation and application
// "Quorvel", named here once.
class UserDefaults {
public:
    static constexpr const char* organisation = "Quorvel";
    static constexpr const char* application = "Quorvel";

    // The store, to read from or to change and then write().
    static QSettings open();
    // Writes the store's changes to its file now. A file that cannot be written is logged
    // (quorvel.model) and answers false; the values stay in memory for this run.
    static bool write(QSettings& defaults);
    // Removes the temporary files that the store's interrupted writes left beside its file (its
    // own names: the file's name, ".", six letters), older than a minute. Never fails.
    static void removeStaleTemporaries();
};

}  // namespace quorvel
