#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/dock/DockLayout.h"
#include "core/dock/Uuid.h"
#include "core/profiles/Profile.h"

namespace quorvel {

class FileLocator;
class RememberedFiles;
class JsonOutput;
template <typename Value>
class ProfileCache;
struct MatchShortlist;

// Every profile in the user's order, plus the one the Dock was last switched to. No operation
// throws: an identifier that names no profile changes nothing.
struct ProfileLibrary {
    static constexpr std::int64_t currentVersion = 1;
    // A list this long is decoded and encoded in parts at once; a shorter one is not worth a
    // thread.
    static constexpr std::size_t profilesPerPart = 16;
    static constexpr std::size_t mostParts = 4;

    std::int64_t version = currentVersion;
    std::vector<Profile> profiles;
    std::optional<Uuid> activeID;  // may name no profile after a file was read

    // The undo record of one deleted profile.
    struct Removed {
        std::size_t index = 0;  // position before the removal
        Profile profile;
        bool wasActive = false;
        bool operator==(const Removed&) const = default;
    };

    ProfileLibrary() = default;
    explicit ProfileLibrary(std::vector<Profile> profiles,
                            std::optional<Uuid> activeID = std::nullopt);

    bool operator==(const ProfileLibrary&) const = default;

    std::size_t count() const { return profiles.size(); }
    bool isEmpty() const { return profiles.empty(); }

    // Lookups return a pointer into `profiles`, valid until the library changes; nullptr for none.
    const Profile* profile(const Uuid& id) const;  // first in list order with that id
    const Profile* active() const;                 // the profile `activeID` names
    // The profile that shows the same Dock as `layout`: the active one is tried first, then every
    // profile in order. With a locator, a profile also matches once its missing files are left out
    // and its moved apps re-pointed; `layout` itself is taken as it is.
    // `signatures` keeps each profile's signature between calls, `shortlist` the profiles that a
    // Dock of the same signature can match at all.
    const Profile* matching(const DockLayout& layout, const FileLocator* locator = nullptr,
                            ProfileCache<DockLayout::Signature>* signatures = nullptr,
                            MatchShortlist* shortlist = nullptr) const;
    // How far a search for the matching profile went: over, with the match or none, or not yet,
    // with the place to go on from.
    struct MatchProgress {
        bool done = false;
        const Profile* profile = nullptr;
        std::size_t next = 0;
    };
    // The same search a part at a time, so that a caller can spread it over several turns: from
    // place `from` (0 is the active profile, 1 and on each profile in order) until `deadline`,
    // though never fewer than `atLeast` places. Only for an unchanged library, `layout` and
    // `files` between the parts; `files`, kept by the caller for the whole search, asks about
    // each file once however many parts the search takes. With `stopAtFiles`, a part past its
    // `atLeast` places also ends before a profile that only its files can settle, so that it
    // costs no file check: it finds only a profile whose signature is the Dock's.
    MatchProgress matchingFrom(const DockLayout& layout, const RememberedFiles* files,
                               ProfileCache<DockLayout::Signature>* signatures,
                               MatchShortlist* shortlist, std::size_t from,
                               std::chrono::steady_clock::time_point deadline,
                               std::size_t atLeast = 16, bool stopAtFiles = false) const;

    // The cleaned name, with " 2", " 3", … appended until no profile has it in any case.
    std::string uniqueName(std::string_view name) const;

    // Inserts at `at` (clamped to count; the end when none) and returns the profile as inserted:
    // a used id is replaced by a new one, an empty (or blank) name becomes "Profile", and the name
    // is made unique.
    Profile add(Profile profile, std::optional<std::size_t> at = std::nullopt);
    // False when the cleaned name is empty, the id unknown, or the name unchanged. Otherwise the
    // name is made unique against the other profiles only and stored.
    bool rename(const Uuid& id, std::string_view name);
    // Ignored for a symbol outside Profile::symbols() or an unknown id.
    void setSymbol(const Uuid& id, std::string_view symbol);
    // New layout and `saved` = now; returns the previous layout, none for an unknown id.
    std::optional<DockLayout> update(const Uuid& id, DockLayout layout, ReferenceDate now);
    // A copy with a new id, the given name and `created` = now, added right below the original.
    std::optional<Profile> duplicate(const Uuid& id, std::string_view name, ReferenceDate now);
    // A list view's move: the profiles at `offsets` go as one block, in ascending order, before
    // the profile that was at `destination`. Offsets past the end are ignored.
    void move(const std::set<std::size_t>& offsets, std::size_t destination);
    // One record per removed profile, in list order; `activeID` is cleared when it goes.
    std::vector<Removed> remove(const std::set<Uuid>& ids);
    // Puts removed profiles back at their old places; a record whose id is back already is skipped.
    void restore(const std::vector<Removed>& records);

    // {"version", "profiles", "activeID" only when set}.
    nlohmann::json toJson() const;
    // The same text as toJson() written out, without the tree in between.
    void writeJson(JsonOutput& out) const;
    // The same around profiles written by `profile(out, index)`, each `profileDepth` deep.
    static constexpr std::size_t profileDepth = 2;
    static void writeJson(JsonOutput& out, std::int64_t version,
                          const std::optional<Uuid>& activeID, std::size_t count,
                          const std::function<void(JsonOutput&, std::size_t)>& profile);
    // Tolerant as Profile::fromJson; one undecodable profile fails the whole library.
    static ProfileLibrary fromJson(const nlohmann::json& json, ReferenceDate now,
                                   const std::string& path = "");
};

}  // namespace quorvel
