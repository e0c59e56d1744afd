#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// The members of a dictionary, in one block sorted by key bytes, with the lookups and changes of
// a std::map. A dictionary of the Dock has a dozen members or so, tens of thousands of them in a
// large library: in one block they take about half the memory of a tree's nodes. Unlike a map's,
// iterators and references go stale at every insertion or removal. Inserting anywhere but after
// the last key moves the members behind it, so a decoder that meets keys in any order collects
// them and hands them in at once (fromUnsorted).
template <typename Value>
class SortedMembers {
public:
    using key_type = std::string;
    using mapped_type = Value;
    using value_type = std::pair<std::string, Value>;
    using size_type = std::size_t;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    SortedMembers() = default;
    // Of members given twice, the first counts, as with a map.
    SortedMembers(std::initializer_list<value_type> members) {
        for (const value_type& member : members) emplace(member.first, member.second);
    }
    // Members in any order; of members with one key, the last given counts.
    static SortedMembers fromUnsorted(std::vector<value_type> members) {
        std::stable_sort(
            members.begin(), members.end(),
            [](const value_type& a, const value_type& b) { return a.first < b.first; });
        SortedMembers result;
        result.members_.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
            result.members_.push_back(std::move(members[i]));
        }
        return result;
    }

    bool empty() const { return members_.empty(); }
    size_type size() const { return members_.size(); }
    void clear() { members_.clear(); }
    void reserve(size_type count) { members_.reserve(count); }
    iterator begin() { return members_.begin(); }
    iterator end() { return members_.end(); }
    const_iterator begin() const { return members_.begin(); }
    const_iterator end() const { return members_.end(); }
    const_iterator cbegin() const { return members_.begin(); }
    const_iterator cend() const { return members_.end(); }

    iterator find(std::string_view key) {
        auto at = lowerBound(key);
        return at != members_.end() && at->first == key ? at : members_.end();
    }
    const_iterator find(std::string_view key) const {
        auto at = lowerBound(key);
        return at != members_.end() && at->first == key ? at : members_.end();
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }
    Value& at(std::string_view key) {
        auto found = find(key);
        if (found == end()) throw std::out_of_range("no member with that key");
        return found->second;
    }
    const Value& at(std::string_view key) const {
        auto found = find(key);
        if (found == end()) throw std::out_of_range("no member with that key");
        return found->second;
    }
    Value& operator[](std::string_view key) {
        return emplace(std::string(key), Value()).first->second;
    }

    // Adds the member unless the key is there (the member found is returned then).
    template <typename Key, typename... Args>
    std::pair<iterator, bool> emplace(Key&& key, Args&&... args) {
        std::string name(std::forward<Key>(key));
        auto at = lowerBound(name);
        if (at != members_.end() && at->first == name) return {at, false};
        return {members_.emplace(at, std::move(name), Value(std::forward<Args>(args)...)), true};
    }
    // The same; the hint is not needed.
    template <typename Key, typename... Args>
    iterator emplace_hint(const_iterator, Key&& key, Args&&... args) {
        return emplace(std::forward<Key>(key), std::forward<Args>(args)...).first;
    }
    std::pair<iterator, bool> insert(value_type member) {
        return emplace(std::move(member.first), std::move(member.second));
    }
    template <typename Key, typename V>
    std::pair<iterator, bool> insert_or_assign(Key&& key, V&& value) {
        std::string name(std::forward<Key>(key));
        auto at = lowerBound(name);
        if (at != members_.end() && at->first == name) {
            at->second = std::forward<V>(value);
            return {at, false};
        }
        return {members_.emplace(at, std::move(name), std::forward<V>(value)), true};
    }
    template <typename Key, typename V>
    iterator insert_or_assign(const_iterator, Key&& key, V&& value) {
        return insert_or_assign(std::forward<Key>(key), std::forward<V>(value)).first;
    }

    size_type erase(std::string_view key) {
        auto found = find(key);
        if (found == end()) return 0;
        members_.erase(found);
        return 1;
    }
    iterator erase(const_iterator position) { return members_.erase(position); }

    bool operator==(const SortedMembers& other) const { return members_ == other.members_; }

private:
    // After the last member the common case, when keys come in order, costs no search.
    iterator lowerBound(std::string_view key) {
        if (members_.empty() || members_.back().first < key) return members_.end();
        return std::lower_bound(
            members_.begin(), members_.end(), key,
            [](const value_type& member, std::string_view k) { return member.first < k; });
    }
    const_iterator lowerBound(std::string_view key) const {
        if (members_.empty() || members_.back().first < key) return members_.end();
        return std::lower_bound(
            members_.begin(), members_.end(), key,
            [](const value_type& member, std::string_view k) { return member.first < k; });
    }

    std::vector<value_type> members_;
};

}  // namespace quorvel
