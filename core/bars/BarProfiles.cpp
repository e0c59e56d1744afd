/*
 * Chooses the profile a row or display bar shows and finds the neighbour a scroll step leads to.
 * The functions that take a library reduce it to its ids in order and leave the decision to the
 * ones that take ids, so each rule is written once. Profiles are returned as copies, so changing
 * one does not change the library.
 */
#include "core/bars/BarProfiles.h"

#include <algorithm>

#include "core/bars/BarRow.h"
#include "core/bars/DisplayBar.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

namespace {

bool holds(const std::vector<Uuid>& ids, const Uuid& id) {
    return std::ranges::find(ids, id) != ids.end();
}

std::vector<Uuid> idsOf(const ProfileLibrary& library) {
    std::vector<Uuid> ids;
    ids.reserve(library.profiles.size());
    for (const auto& profile : library.profiles) ids.push_back(profile.id);
    return ids;
}

std::optional<Profile> profileFor(const ProfileLibrary& library,
                                  const std::optional<Uuid>& wanted) {
    // An id that no longer names a profile in the library is passed over by pick, so a stale
    // `wanted` falls back to the active profile or the first.
    auto id = BarProfiles::pick(idsOf(library), library.activeID, wanted);
    if (!id) return std::nullopt;
    if (const Profile* profile = library.profile(*id)) return *profile;
    return std::nullopt;
}

}  // namespace

std::optional<Uuid> BarProfiles::pick(const std::vector<Uuid>& ids,
                                      const std::optional<Uuid>& activeID,
                                      const std::optional<Uuid>& wanted) {
    if (wanted && holds(ids, *wanted)) return wanted;
    if (activeID && holds(ids, *activeID)) return activeID;
    if (!ids.empty()) return ids.front();
    return std::nullopt;
}

std::optional<Uuid> BarProfiles::stepping(const std::vector<Uuid>& ids,
                                          const std::optional<Uuid>& from, long long by,
                                          bool wraps) {
    if (ids.empty()) return std::nullopt;
    if (!from) return ids.front();
    auto found = std::ranges::find(ids, *from);
    if (found == ids.end()) return ids.front();

    const auto n = static_cast<long long>(ids.size());
    const auto position = static_cast<long long>(found - ids.begin());
    // The step is reduced first so that adding it to the position cannot overflow.
    long long target;
    if (wraps) {
        // The remainder takes the sign of the dividend in C++, so n is added before the last
        // reduction. With 3 ids, position 0 and a step of -4, the inner sum is -1 and the target
        // is 2.
        target = ((position + by % n) % n + n) % n;
    } else if (by >= n - position) {
        // The step is compared with the room left instead of being added, so even a huge one
        // cannot overflow. With 3 ids at position 1, a step of 2 or more stops at 2.
        target = n - 1;
    } else if (by <= -position) {
        target = 0;
    } else {
        target = position + by;
    }
    return ids[static_cast<std::size_t>(target)];
}

std::optional<Profile> BarProfiles::barProfile(const ProfileLibrary& library, const BarRow& row) {
    return profileFor(library, row.profileID);
}

std::optional<Profile> BarProfiles::displayProfile(const ProfileLibrary& library,
                                                   const DisplayBar& bar) {
    return profileFor(library, bar.profileID);
}

std::optional<Uuid> BarProfiles::stepping(const ProfileLibrary& library,
                                          const std::optional<Uuid>& from, long long by,
                                          bool wraps) {
    return stepping(idsOf(library), from, by, wraps);
}

}  // namespace quorvel
