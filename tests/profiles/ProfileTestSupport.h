#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/Uuid.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileLibrary.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {

// 2026-12-15T11:31:30.4Z: the tests' clock, so that dated file names are known.
inline constexpr ReferenceDate stampTime = 819027090.4;

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The names in a folder, sorted, for "nothing else changed" checks.
std::string listing(const std::filesystem::path& folder);

// A layout with one app tile per label, as the Dock writes them.
DockLayout appsLayout(std::initializer_list<std::string> labels);

inline Profile makeProfile(const std::string& name, DockLayout layout = appsLayout({"Safari"}),
                           ReferenceDate created = 700000000.5) {
    return Profile(Uuid::random(), name, "house", std::move(layout), created);
}

// Two profiles with every kind of value, a slash, a quote and a control character in texts, and
// an active profile whose symbol is not one of the twelve.
ProfileLibrary richLibrary();

}  // namespace quorvel::test
