#include "tests/support/AppTestSupport.h"

#include <QSettings>
#include <cstdlib>
#include <filesystem>

namespace quorvel::test {

void pointHomeInto(const std::string& base,
                   const std::vector<std::pair<const char*, const char*>>& extra) {
    std::vector<std::pair<const char*, const char*>> folders{
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"QUORVEL_PREFERENCES_DIR", "preferences"},
        {"QUORVEL_APPLICATIONS_PATH", "Applications"}};
    folders.insert(folders.end(), extra.begin(), extra.end());
    for (auto [name, folder] : folders) {
        const std::string path = base + "/" + folder;
        std::filesystem::create_directories(path);
        ::setenv(name, path.c_str(), 1);
    }
}

void clearDefaults() {
    QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    defaults.clear();
    defaults.sync();
}

}  // namespace quorvel::test
