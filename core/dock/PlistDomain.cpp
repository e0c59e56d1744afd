/*
 * Keeps a domain's two maps, modelled values and extras, disjoint while keys are set, removed or
 * loaded from a file, and compares domains and values strictly. Loading sorts the members, settles
 * duplicate keys and then sends each survivor to one map. The comparisons recurse through arrays
 * and dictionaries, and extras that wrap a plain value come back to the same strict test.
 */
#include "core/dock/PlistDomain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorvel {

void PlistDomain::set(const std::string& key, PlistValue value) {
    // Without this, a key first loaded as an extra would sit in both maps after being set.
    extras.erase(key);
    values.insert_or_assign(key, std::move(value));
}

void PlistDomain::remove(const std::string& key) {
    values.erase(key);
    extras.erase(key);
}

PlistDomain PlistDomain::fromMembers(std::vector<Member> members) {
    // Sorted once, so that each member is then added after the last.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.key < b.key; });
    PlistDomain domain;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The stable sort keeps equal keys in file order, so skipping a member whose successor has
        // the same key leaves the last one. For a=1, b=2, a=3 the sorted list is a=1, a=3, b=2,
        // and a=1 is skipped. This runs before the kind is looked at, so a later extra also
        // displaces an earlier value.
        if (i + 1 < members.size() && members[i + 1].key == members[i].key) continue;
        Member& member = members[i];
        if (auto* value = std::get_if<PlistValue>(&member.value)) {
            domain.values.emplace(std::move(member.key), std::move(*value));
            continue;
        }
        PlistExtra& extra = std::get<PlistExtra>(member.value);
        // A container read whole as an extra can turn out to be one of ours, as when a key given
        // twice inside it first held a UID: it is a value then, as the file will read once
        // rewritten.
        if (extra.kind == PlistExtra::Kind::plain) {
            domain.values.emplace(std::move(member.key), std::move(extra.plain));
        } else {
            // Keys arrive in ascending order, so the end is the right hint and the insertion needs
            // no search.
            domain.extras.emplace_hint(domain.extras.end(), std::move(member.key),
                                       std::move(extra));
        }
    }
    return domain;
}

namespace {

// Searches depth first and stops at the first hit. Dates count too, because they are held as a
// double of seconds.
bool holdsNonFiniteNumber(const PlistValue& value) {
    switch (value.kind()) {
        case PlistValue::Kind::real:
            return !std::isfinite(*value.ifReal());
        case PlistValue::Kind::date:
            return !std::isfinite(value.ifDate()->secondsSinceReferenceDate);
        case PlistValue::Kind::array:
            for (const PlistValue& item : *value.arrayValue()) {
                if (holdsNonFiniteNumber(item)) return true;
            }
            return false;
        case PlistValue::Kind::dictionary:
            for (const auto& member : *value.dictionaryValue()) {
                if (holdsNonFiniteNumber(member.second)) return true;
            }
            return false;
        default:
            return false;
    }
}

// Differs from == in two cases: 0.0 and -0.0 are unequal here, while a NaN equals another with the
// same bits.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::optional<std::string> keyHoldingNonFiniteNumber(const DomainDictionary& members) {
    for (const auto& [key, value] : members) {
        if (holdsNonFiniteNumber(value)) return key;
    }
    return std::nullopt;
}

bool identicalMembers(const DomainDictionary& x, const DomainDictionary& y) {
    // Equal sizes let the loop below test only i against its end, as j then runs out at the same
    // step.
    if (x.size() != y.size()) return false;
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        // Both maps are walked in step, so the first differing key or value settles it; a key
        // present on one side only shows up as a key mismatch.
        if (i->first != j->first || !identical(i->second, j->second)) return false;
    }
    return true;
}

bool identical(const PlistValue& a, const PlistValue& b) {
    // Kinds must match first: integer 1 and real 1.0 are not identical, and the cases below read b
    // through the accessor for a's kind.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case PlistValue::Kind::string:
            return *a.ifString() == *b.ifString();
        case PlistValue::Kind::integer:
            return *a.ifInteger() == *b.ifInteger();
        case PlistValue::Kind::real:
            return sameBits(*a.ifReal(), *b.ifReal());
        case PlistValue::Kind::boolean:
            return *a.ifBool() == *b.ifBool();
        case PlistValue::Kind::date:
            return sameBits(a.ifDate()->secondsSinceReferenceDate,
                            b.ifDate()->secondsSinceReferenceDate);
        case PlistValue::Kind::data:
            return *a.ifData() == *b.ifData();
        case PlistValue::Kind::array: {
            const PlistValue::Array& x = *a.arrayValue();
            const PlistValue::Array& y = *b.arrayValue();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!identical(x[i], y[i])) return false;
            }
            return true;
        }
        case PlistValue::Kind::dictionary:
            return identicalMembers(*a.dictionaryValue(), *b.dictionaryValue());
    }
    return false;
}

bool PlistExtra::operator==(const PlistExtra& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::plain:
            return identical(plain, other.plain);
        case Kind::null:
            return true;
        case Kind::uid:
            // A UID's width is part of its identity, so the same number stored in another width
            // differs; a wide integer below is compared by its two halves alone.
            return high == other.high && low == other.low && width == other.width;
        case Kind::wideInteger:
            return high == other.high && low == other.low;
        case Kind::array:
        case Kind::set:
            return items == other.items;
        case Kind::dictionary:
            return members == other.members;
    }
    return false;
}

bool identical(const PlistDomain& a, const PlistDomain& b) {
    // Each map is compared with its counterpart, so a key held as a value on one side and as an
    // extra on the other makes the domains differ.
    return identicalMembers(a.values, b.values) && a.extras == b.extras;
}

}  // namespace quorvel
