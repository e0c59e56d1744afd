#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

// A value worked out from each profile of a library (its file text, its signature), kept until
// the owner reports that the profile changed. The owner must report every change to a profile's
// fields: a value is found by the profile's identifier alone. A profile whose identifier another
// profile of the list shares is never kept, since the identifier cannot tell the two apart.
template <typename Value>
class ProfileCache {
public:
    using Kept = std::shared_ptr<const Value>;

    // The profile with this identifier changed, came or went.
    void changed(const Uuid& id) {
        kept_.erase(id);
        settled_ = false;
    }
    void changedAll() {
        kept_.clear();
        settled_ = false;
    }

    // Before a pass over `library`: forgets the profiles that left it and notes the identifiers
    // it uses more than once. Since every change is reported, a pass after none finds the list as
    // the last one left it, and costs nothing: passes made a slice at a time stay in their slice.
    void begin(const ProfileLibrary& library) {
        if (settled_) return;
        settled_ = true;
        std::unordered_set<Uuid> seen;
        shared_.clear();
        for (const Profile& profile : library.profiles) {
            if (!seen.insert(profile.id).second) shared_.insert(profile.id);
        }
        std::erase_if(kept_, [&](const auto& entry) { return !seen.contains(entry.first); });
    }

    // Whether get() keeps what it makes for `profile`: not when its identifier is shared.
    bool canKeep(const Profile& profile) const { return !shared_.contains(profile.id); }

    // Whether get() would hand out a kept value for `profile` rather than make one.
    bool isKept(const Profile& profile) const {
        return !shared_.contains(profile.id) && kept_.contains(profile.id);
    }

    // The kept value of `profile`, made by `make(profile)` when there is none. What `make`
    // throws leaves the cache as it was.
    template <typename Make>
    Kept get(const Profile& profile, Make&& make) {
        if (shared_.contains(profile.id)) return std::make_shared<const Value>(make(profile));
        if (auto found = kept_.find(profile.id); found != kept_.end()) return found->second;
        Kept made = std::make_shared<const Value>(make(profile));
        kept_.emplace(profile.id, made);
        return made;
    }

private:
    std::unordered_map<Uuid, Kept> kept_;
    std::unordered_set<Uuid> shared_;
    bool settled_ = false;
};

}  // namespace quorvel
