#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/dock/PlistExtra.h"
#include "core/dock/PlistValue.h"

namespace quorvel {

// A whole domain as a file holds it: the keys whose values we model, and beside them the keys
// whose values we don't, kept so that a rewrite of the file leaves them untouched. A key is in
// one of the two maps, never both.
struct PlistDomain {
    DomainDictionary values;
    std::map<std::string, PlistExtra> extras;

    bool empty() const { return values.empty() && extras.empty(); }
    bool contains(const std::string& key) const {
        return values.contains(key) || extras.contains(key);
    }
    // Sets a value of ours, dropping an extra of the same key.
    void set(const std::string& key, PlistValue value);
    void remove(const std::string& key);

    // One member as a file gives it.
    struct Member {
        std::string key;
        std::variant<PlistValue, PlistExtra> value;
    };
    // The domain of members in a file's order, however they are sorted: of a key given twice,
    // the last counts, whatever its kind. An extra that holds only values of ours is a value.
    static PlistDomain fromMembers(std::vector<Member> members);
};

// Sameness as bytes on disk see it, stricter than PlistValue's ==: texts and keys byte for byte
// (not by canonical equivalence), reals and dates bit for bit (so a NaN is the same NaN). This is
// how a written file is proved to hold what was meant.
bool identical(const PlistValue& a, const PlistValue& b);
// The first key (in key order) whose value holds a real or a date that is not a finite number at
// any depth: such a value has no JSON form, so it must not enter the profile library.
std::optional<std::string> keyHoldingNonFiniteNumber(const DomainDictionary& members);

bool identicalMembers(const DomainDictionary& a, const DomainDictionary& b);
bool identical(const PlistDomain& a, const PlistDomain& b);

}  // namespace quorvel
