#include "core/profiles/ProfileLibrary.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/dock/DockTile.h"
#include "core/dock/FileLocator.h"
#include "core/dock/JsonOutput.h"
#include "core/dock/RememberedFiles.h"
#include "core/dock/UnicodeText.h"
#include "core/profiles/MatchShortlist.h"
#include "core/profiles/ProfileCache.h"
#include "core/profiles/ProfileJsonDecoding.h"

namespace quorvel {

namespace {

// The tiles of a section as a signature counts them (every element of its array), without
// making them: a profile whose counts rule it out needs no signature.
std::size_t tileCount(const DockLayout& layout, DockSection section) {
    const DomainDictionary& values = layout.values;
    const auto found = values.find(key(section));
    if (found == values.end() || found->second.kind() != PlistValue::Kind::array) return 0;
    return found->second.arrayValue()->size();
}

// Whether preparing `layout` surely gives a `section` none of whose tiles are those of `wanted`
// (`own` its identities, one per element), judged by its tiles whose identity `wanted` lacks
// first: one kept as it is stays foreign, and each one left out leaves a tile fewer, which only
// `spare` tiles more than `wanted` can afford. When those use up every spare tile, the others
// must all stay: one of them left out too leaves too few.
bool surelyDiffers(const DockLayout& layout, const std::vector<std::string>& own,
                   const std::unordered_set<std::string_view>& wanted, std::size_t spare,
                   DockSection section, const FileLocator& locator) {
    const DomainDictionary& values = layout.values;
    const auto found = values.find(key(section));
    if (found == values.end() || found->second.kind() != PlistValue::Kind::array) return false;
    const PlistValue::Array& elements = *found->second.arrayValue();
    const std::size_t count = std::min(own.size(), elements.size());
    std::size_t leftOut = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (wanted.contains(own[i])) continue;
        const DockTile::Fate fate = DockTile::fate(elements[i], locator);
        if (fate == DockTile::Fate::kept ||
            (fate == DockTile::Fate::leftOut && ++leftOut > spare)) {
            return true;
        }
    }
    if (leftOut < spare) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (wanted.contains(own[i]) &&
            DockTile::fate(elements[i], locator) == DockTile::Fate::leftOut) {
            return true;
        }
    }
    return false;
}

// `base` itself when no taken name equals its lower-cased form, else the first free "base n".
std::string uniqueAgainst(const std::string& base, const std::vector<std::string>& takenLowered) {
    auto isTaken = [&](const std::string& candidate) {
        std::string lowered = UnicodeText::lowercased(candidate);
        return std::any_of(takenLowered.begin(), takenLowered.end(), [&](const std::string& t) {
            return UnicodeText::canonicallyEqual(t, lowered);
        });
    };
    if (!isTaken(base)) return base;
    for (std::size_t n = 2;; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (!isTaken(candidate)) return candidate;
    }
}

std::vector<std::string> loweredNames(const std::vector<Profile>& profiles, const Uuid* except) {
    std::vector<std::string> names;
    names.reserve(profiles.size());
    for (const auto& profile : profiles) {
        if (except && profile.id == *except) continue;
        names.push_back(UnicodeText::lowercased(profile.name));
    }
    return names;
}

// One Dock's match against one library: whether each candidate shows that Dock, the signatures
// ruling out most of them before any file is checked.
class Matcher {
public:
    // `files` answers for the whole search: the candidates share most of their files.
    Matcher(const ProfileLibrary& library, const DockLayout& layout, const RememberedFiles* files,
            ProfileCache<DockLayout::Signature>* signatures)
        : wanted_(layout.signature()),
          wantedApps_(wanted_.apps.size()),
          wantedOthers_(wanted_.others.size()),
          locator_(files),
          kept_(signatures ? *signatures : once_) {
        kept_.begin(library);
    }

    const DockLayout::Signature& wanted() const { return wanted_; }

    // The candidate's signature when the signatures alone leave it a chance; none when they rule
    // it out, whatever the files.
    ProfileCache<DockLayout::Signature>::Kept judged(const Profile& candidate) {
        static constexpr auto signatureOf = [](const Profile& profile) {
            return profile.layout.signature();
        };
        // Preparing only leaves tiles out, so fewer tiles never match, nor more without a
        // locator; counting costs nothing next to making a signature, but a kept one counts
        // without a look into the layout's values, which thousands of profiles pay for.
        auto signature = kept_.isKept(candidate) ? kept_.get(candidate, signatureOf) : nullptr;
        const std::size_t apps =
            signature ? signature->apps.size() : tileCount(candidate.layout, DockSection::apps);
        const std::size_t others =
            signature ? signature->others.size() : tileCount(candidate.layout, DockSection::others);
        if (apps < wantedApps_ || others < wantedOthers_) return nullptr;
        if (!locator_ && (apps != wantedApps_ || others != wantedOthers_)) return nullptr;
        if (!signature) signature = kept_.get(candidate, signatureOf);
        const DockLayout::Signature& own = *signature;
        if (own == wanted_) return signature;
        if (!locator_) return nullptr;
        // Preparing only leaves tiles out or re-points them and keeps the settings, so only a
        // candidate with the same settings and at least as many tiles is worth the file checks.
        if (own.settings != wanted_.settings || own.apps.size() < wantedApps_ ||
            own.others.size() < wantedOthers_) {
            return nullptr;
        }
        return signature;
    }

    // Whether a candidate the signatures left a chance matches, its files as they are now.
    bool confirmed(const Profile& candidate, const DockLayout::Signature& own) {
        if (own == wanted_) return true;
        // The tiles the live Dock has nowhere settle most profiles with a file check or two
        // each (an app still installed, or one gone that the Dock's count has no room to lose);
        // the whole preparation is for the rest.
        if (surelyDiffers(candidate.layout, own.apps, wantedIdentities(DockSection::apps),
                          own.apps.size() - wantedApps_, DockSection::apps, *locator_) ||
            surelyDiffers(candidate.layout, own.others, wantedIdentities(DockSection::others),
                          own.others.size() - wantedOthers_, DockSection::others, *locator_)) {
            return false;
        }
        return candidate.layout.prepared(*locator_).layout.signature() == wanted_;
    }

private:
    const std::unordered_set<std::string_view>& wantedIdentities(DockSection section) {
        const bool apps = section == DockSection::apps;
        auto& set = wantedSets_[apps ? 0 : 1];
        if (!set) {
            const auto& identities = apps ? wanted_.apps : wanted_.others;
            set.emplace(identities.begin(), identities.end());
        }
        return *set;
    }

    const DockLayout::Signature wanted_;
    const std::size_t wantedApps_;
    const std::size_t wantedOthers_;
    const FileLocator* const locator_;
    ProfileCache<DockLayout::Signature> once_;
    ProfileCache<DockLayout::Signature>& kept_;
    std::optional<std::unordered_set<std::string_view>> wantedSets_[2];
};

}  // namespace

ProfileLibrary::ProfileLibrary(std::vector<Profile> list, std::optional<Uuid> active)
    : profiles(std::move(list)), activeID(active) {}

const Profile* ProfileLibrary::profile(const Uuid& id) const {
    auto it = std::find_if(profiles.begin(), profiles.end(),
                           [&](const Profile& p) { return p.id == id; });
    return it == profiles.end() ? nullptr : &*it;
}

const Profile* ProfileLibrary::active() const {
    return activeID ? profile(*activeID) : nullptr;
}

const Profile* ProfileLibrary::matching(const DockLayout& layout, const FileLocator* locator,
                                        ProfileCache<DockLayout::Signature>* signatures,
                                        MatchShortlist* shortlist) const {
    const std::optional<RememberedFiles> files =
        locator ? std::optional<RememberedFiles>(std::in_place, *locator) : std::nullopt;
    return matchingFrom(layout, files ? &*files : nullptr, signatures, shortlist, 0,
                        std::chrono::steady_clock::time_point::max())
        .profile;
}

ProfileLibrary::MatchProgress ProfileLibrary::matchingFrom(
    const DockLayout& layout, const RememberedFiles* files,
    ProfileCache<DockLayout::Signature>* signatures, MatchShortlist* shortlist, std::size_t from,
    std::chrono::steady_clock::time_point deadline, std::size_t atLeast, bool stopAtFiles) const {
    Matcher matcher(*this, layout, files, signatures);
    // A Dock read again as it was, over the library as it was, skips the profiles that its
    // signature ruled out last time: only the files can have changed since. The places the list
    // keeps are in library order, so a search that uses it visits the profiles it visits
    // without it, in the same order.
    MatchShortlist passing;
    MatchShortlist& list = shortlist ? *shortlist : passing;
    if (list.dock != matcher.wanted() || list.judged > profiles.size()) {
        list.forget();
        list.dock = matcher.wanted();
    }
    enum class Verdict { matches, differs, filesTell };
    std::size_t tried = 0;
    // Whether `candidate` shows the Dock; when only its files can tell and the caller would
    // rather not wait for them now, that it would check them.
    auto verdict = [&](const Profile& candidate,
                       const ProfileCache<DockLayout::Signature>::Kept& signature) {
        if (!signature) return Verdict::differs;
        if (stopAtFiles && tried >= atLeast && !(*signature == matcher.wanted())) {
            return Verdict::filesTell;
        }
        return matcher.confirmed(candidate, *signature) ? Verdict::matches : Verdict::differs;
    };
    for (std::size_t place = from; place <= profiles.size(); ++tried) {
        if (tried >= atLeast && deadline != std::chrono::steady_clock::time_point::max() &&
            std::chrono::steady_clock::now() >= deadline) {
            return {false, nullptr, place};
        }
        const Profile* candidate = nullptr;
        ProfileCache<DockLayout::Signature>::Kept signature;
        if (place == 0) {
            candidate = active();
            if (candidate) signature = matcher.judged(*candidate);
        } else {
            const std::size_t index = place - 1;
            if (index < list.judged) {
                // Judged before: on to the next profile the signatures left a chance, if any.
                const auto next =
                    std::lower_bound(list.candidates.begin(), list.candidates.end(), index);
                if (next == list.candidates.end() || *next >= list.judged) {
                    place = list.judged + 1;
                    continue;
                }
                if (*next != index) {
                    place = *next + 1;
                    continue;
                }
            }
            candidate = &profiles[index];
            signature = matcher.judged(*candidate);
            if (index == list.judged) {
                if (signature) list.candidates.push_back(index);
                ++list.judged;
            }
        }
        const Verdict found = candidate ? verdict(*candidate, signature) : Verdict::differs;
        if (found == Verdict::filesTell) return {false, nullptr, place};
        if (found == Verdict::matches) return {true, candidate, place + 1};
        ++place;
    }
    return {true, nullptr, profiles.size() + 1};
}

std::string ProfileLibrary::uniqueName(std::string_view name) const {
    return uniqueAgainst(Profile::clean(name), loweredNames(profiles, nullptr));
}

Profile ProfileLibrary::add(Profile profile, std::optional<std::size_t> at) {
    while (this->profile(profile.id)) profile.id = Uuid::random();
    // A name of blanks only cleans to nothing, so it is treated as empty too.
    std::string name = Profile::clean(profile.name);
    profile.name = uniqueName(name.empty() ? std::string("Profile") : name);
    std::size_t index = std::min(at.value_or(profiles.size()), profiles.size());
    profiles.insert(profiles.begin() + static_cast<std::ptrdiff_t>(index), profile);
    return profile;
}

bool ProfileLibrary::rename(const Uuid& id, std::string_view name) {
    std::string cleaned = Profile::clean(name);
    if (cleaned.empty()) return false;
    auto it = std::find_if(profiles.begin(), profiles.end(),
                           [&](const Profile& p) { return p.id == id; });
    if (it == profiles.end()) return false;
    if (UnicodeText::canonicallyEqual(cleaned, it->name)) return false;
    std::string unique = uniqueAgainst(cleaned, loweredNames(profiles, &id));
    // Made unique, the name can come back to the present one ("Home 2" renamed to "Home" while
    // another "Home" exists): nothing changed, so nothing to save or undo.
    if (UnicodeText::canonicallyEqual(unique, it->name)) return false;
    it->name = std::move(unique);
    return true;
}

void ProfileLibrary::setSymbol(const Uuid& id, std::string_view symbol) {
    if (!Profile::isKnownSymbol(symbol)) return;
    for (auto& p : profiles) {
        if (p.id == id) {
            p.symbol = std::string(symbol);
            return;
        }
    }
}

std::optional<DockLayout> ProfileLibrary::update(const Uuid& id, DockLayout layout,
                                                 ReferenceDate now) {
    for (auto& p : profiles) {
        if (p.id == id) {
            DockLayout previous = std::exchange(p.layout, std::move(layout));
            p.saved = now;
            return previous;
        }
    }
    return std::nullopt;
}

std::optional<Profile> ProfileLibrary::duplicate(const Uuid& id, std::string_view name,
                                                 ReferenceDate now) {
    auto it = std::find_if(profiles.begin(), profiles.end(),
                           [&](const Profile& p) { return p.id == id; });
    if (it == profiles.end()) return std::nullopt;
    Profile copy(Uuid::random(), name, it->symbol, it->layout, now, it->saved);
    copy.symbol = it->symbol;  // kept even when this build does not know it
    auto index = static_cast<std::size_t>(it - profiles.begin());
    return add(std::move(copy), index + 1);
}

void ProfileLibrary::move(const std::set<std::size_t>& offsets, std::size_t destination) {
    std::vector<Profile> moved;
    std::vector<Profile> rest;
    std::size_t before = 0;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (offsets.contains(i)) {
            moved.push_back(std::move(profiles[i]));
            if (i < destination) ++before;
        } else {
            rest.push_back(std::move(profiles[i]));
        }
    }
    std::size_t at = std::min(destination - before, rest.size());
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at),
                std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    profiles = std::move(rest);
}

std::vector<ProfileLibrary::Removed> ProfileLibrary::remove(const std::set<Uuid>& ids) {
    std::vector<Removed> records;
    std::vector<Profile> kept;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (ids.contains(profiles[i].id)) {
            records.push_back(Removed{i, profiles[i], activeID == profiles[i].id});
        } else {
            kept.push_back(std::move(profiles[i]));
        }
    }
    profiles = std::move(kept);
    if (activeID && ids.contains(*activeID)) activeID.reset();
    return records;
}

void ProfileLibrary::restore(const std::vector<Removed>& records) {
    std::vector<const Removed*> ordered;
    for (const auto& record : records) ordered.push_back(&record);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Removed* a, const Removed* b) { return a->index < b->index; });
    for (const Removed* record : ordered) {
        if (profile(record->profile.id)) continue;
        std::size_t at = std::min(record->index, profiles.size());
        profiles.insert(profiles.begin() + static_cast<std::ptrdiff_t>(at), record->profile);
        if (record->wasActive) activeID = record->profile.id;
    }
}

nlohmann::json ProfileLibrary::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : profiles) list.push_back(p.toJson());
    nlohmann::json json{{"version", version}, {"profiles", std::move(list)}};
    if (activeID) json["activeID"] = activeID->text();
    return json;
}

ProfileLibrary ProfileLibrary::fromJson(const nlohmann::json& json, ReferenceDate now,
                                        const std::string& path) {
    return ProfileJsonDecoding::decodeLibrary(NlohmannNode(json), now, path);
}

void ProfileLibrary::writeJson(JsonOutput& out) const {
    writeJson(out, version, activeID, profiles.size(),
              [&](JsonOutput& to, std::size_t index) { profiles[index].writeJson(to); });
}

void ProfileLibrary::writeJson(JsonOutput& out, std::int64_t version,
                               const std::optional<Uuid>& activeID, std::size_t count,
                               const std::function<void(JsonOutput&, std::size_t)>& profile) {
    out.openObject();
    if (activeID) {
        out.key("activeID");
        out.string(activeID->text());
    }
    out.key("profiles");
    out.openArray();
    for (std::size_t index = 0; index < count; ++index) {
        out.item();
        profile(out, index);
    }
    out.closeArray();
    out.key("version");
    out.integer(version);
    out.closeObject();
}

}  // namespace quorvel
