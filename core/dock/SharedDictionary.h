#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "core/dock/PlistValue.h"

namespace quorvel {

// A dictionary that copies share until one of them is changed (copy on write). A library of
// profiles can then be copied for a save on another thread without copying its tiles: the
// other thread only reads its copies, and the first change here after that works on a copy of
// its own. Reading never copies; `edit()` is the one way in to change the members, so every
// copy shows at its call site. Hold no reference from `edit()` across a copy of the owner.
class SharedDictionary {
public:
    using key_type = DomainDictionary::key_type;
    using mapped_type = DomainDictionary::mapped_type;
    using value_type = DomainDictionary::value_type;
    using size_type = DomainDictionary::size_type;
    using const_iterator = DomainDictionary::const_iterator;

    SharedDictionary() = default;
    SharedDictionary(DomainDictionary members)  // NOLINT: stands in for the dictionary itself
        : shared_(std::make_shared<DomainDictionary>(std::move(members))) {}
    SharedDictionary& operator=(DomainDictionary members) {
        shared_ = std::make_shared<DomainDictionary>(std::move(members));
        return *this;
    }

    const DomainDictionary& get() const { return shared_ ? *shared_ : none(); }
    operator const DomainDictionary&() const { return get(); }  // NOLINT: read as the dictionary
    // The dictionary to change, made this owner's alone first.
    DomainDictionary& edit() {
        if (!shared_) {
            shared_ = std::make_shared<DomainDictionary>();
        } else if (shared_.use_count() > 1) {
            shared_ = std::make_shared<DomainDictionary>(*shared_);
        } else {
            // Another thread's copy may have been let go just now; what it read of the members
            // must be over before they change.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *shared_;
    }
    // The members, taken from this owner when it has them alone, copied otherwise.
    DomainDictionary take() && {
        if (!shared_) return {};
        if (shared_.use_count() > 1) return *shared_;
        std::atomic_thread_fence(std::memory_order_acquire);
        DomainDictionary members = std::move(*shared_);
        shared_.reset();
        return members;
    }

    bool empty() const { return get().empty(); }
    size_type size() const { return get().size(); }
    bool contains(const std::string& key) const { return get().contains(key); }
    size_type count(const std::string& key) const { return get().count(key); }
    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    const_iterator find(const std::string& key) const { return get().find(key); }
    const PlistValue& at(const std::string& key) const { return get().at(key); }

    // Owners of one dictionary are equal without looking at the members.
    bool operator==(const SharedDictionary& other) const {
        return shared_ == other.shared_ || get() == other.get();
    }
    bool operator==(const DomainDictionary& other) const { return get() == other; }

private:
    static const DomainDictionary& none() {
        static const DomainDictionary none;
        return none;
    }

    std::shared_ptr<DomainDictionary> shared_;
};

}  // namespace quorvel
