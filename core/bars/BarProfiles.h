#pragma once

#include <optional>
#include <vector>

#include "core/dock/Uuid.h"

namespace quorvel {

struct BarRow;
struct DisplayBar;
struct Profile;
struct ProfileLibrary;

// Which profile a row or display bar shows, and which one a scroll step leads to.
namespace BarProfiles {

// The profile to show for a wanted identifier: `wanted` when `ids` holds it, else `activeID`
// when `ids` holds that, else the first identifier, else none.
std::optional<Uuid> pick(const std::vector<Uuid>& ids, const std::optional<Uuid>& activeID,
                         const std::optional<Uuid>& wanted);

// The neighbour `by` places from `from` in `ids`: none for no ids; the first id when `from` is
// none or not among them; else wrapping around both ends (a true modulo, for any step) or
// stopping at them.
std::optional<Uuid> stepping(const std::vector<Uuid>& ids, const std::optional<Uuid>& from,
                             long long by, bool wraps);

// The same rules over a profile library, in its order and with its active identifier.
std::optional<Profile> barProfile(const ProfileLibrary& library, const BarRow& row);
std::optional<Profile> displayProfile(const ProfileLibrary& library, const DisplayBar& bar);
std::optional<Uuid> stepping(const ProfileLibrary& library, const std::optional<Uuid>& from,
                             long long by, bool wraps);

}  // namespace BarProfiles

}  // namespace quorvel
