/*
 * Builds, reads and compares property-list values held in one variant. The factories name a
 * variant slot by number, the readers ask for it by the same number, and kind() is the slot's
 * index cast to the enum, so these orders must change together. Comparison first requires equal
 * slots, then compares payloads, coming back to itself for array elements and, through
 * dictionariesEqual, for dictionary members.
 */
#include "core/dock/PlistValue.h"

#include "core/dock/UnicodeText.h"

namespace quorvel {

// Out of line and built in place on purpose: a temporary variant moved into value_, inlined into
// callers' braced initialisers, sets off GCC 12's false "may be used uninitialized" warnings.
PlistValue PlistValue::string(std::string text) {
    return PlistValue(std::in_place_index<0>, std::move(text));
}
PlistValue PlistValue::integer(std::int64_t n) {
    return PlistValue(std::in_place_index<1>, n);
}
PlistValue PlistValue::real(double d) {
    return PlistValue(std::in_place_index<2>, d);
}
PlistValue PlistValue::boolean(bool b) {
    return PlistValue(std::in_place_index<3>, b);
}
PlistValue PlistValue::date(PlistDate t) {
    return PlistValue(std::in_place_index<4>, t);
}
PlistValue PlistValue::data(PlistData bytes) {
    return PlistValue(std::in_place_index<5>, std::move(bytes));
}
PlistValue PlistValue::array(Array items) {
    return PlistValue(std::in_place_index<6>, std::move(items));
}
PlistValue PlistValue::dictionary(Dictionary members) {
    return PlistValue(std::in_place_index<7>, std::move(members));
}

std::optional<std::string> PlistValue::stringValue() const {
    if (const auto* s = ifString()) return *s;
    return std::nullopt;
}

// An integer beyond 2^53 may be rounded on the way: 9007199254740993 comes back as
// 9007199254740992. Use ifInteger() where the exact value matters.
std::optional<double> PlistValue::number() const {
    if (const auto* d = ifReal()) return *d;
    if (const auto* n = ifInteger()) return static_cast<double>(*n);
    return std::nullopt;
}

std::optional<bool> PlistValue::boolValue() const {
    if (const auto* b = ifBool()) return *b;
    if (const auto* n = ifInteger()) return *n != 0;
    return std::nullopt;
}

const PlistValue::Array* PlistValue::arrayValue() const {
    return std::get_if<6>(&value_);
}

const PlistValue::Dictionary* PlistValue::dictionaryValue() const {
    return std::get_if<7>(&value_);
}

// The result points into this value's own dictionary, so it is good only while that dictionary is
// neither changed nor destroyed.
const PlistValue* PlistValue::member(const std::string& key) const {
    const Dictionary* members = dictionaryValue();
    if (!members) return nullptr;
    auto it = members->find(key);
    return it == members->end() ? nullptr : &it->second;
}

namespace {

// Keys compare as texts do: canonically equivalent keys are the same key. Byte-equal keys are
// the common case and take the fast path.
bool dictionariesEqual(const PlistValue::Dictionary& a, const PlistValue::Dictionary& b) {
    // Equal sizes also let the paired walks below test only i against its end: j cannot run past
    // b.
    if (a.size() != b.size()) return false;
    bool sameKeys = true;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first) {
            sameKeys = false;
            break;
        }
    }
    // Values are compared only once all keys are known to line up, so a late key mismatch costs no
    // deep comparison.
    if (sameKeys) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (!(i->second == j->second)) return false;
        }
        return true;
    }
    // Equivalent keys can differ in bytes and so in position: é may be U+00E9 or e followed by
    // U+0301. Each key is therefore looked up by its bytes first, and only a miss pays for a scan
    // of b.
    for (const auto& [key, value] : a) {
        auto exact = b.find(key);
        if (exact != b.end()) {
            if (!(exact->second == value)) return false;
            continue;
        }
        bool found = false;
        for (const auto& [otherKey, otherValue] : b) {
            if (UnicodeText::canonicallyEqual(key, otherKey)) {
                if (!(otherValue == value)) return false;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

bool PlistValue::operator==(const PlistValue& other) const {
    // This makes each dereference of other's payload below valid, and keeps integer 1, real 1.0
    // and true unequal.
    if (value_.index() != other.value_.index()) return false;
    switch (kind()) {
        case Kind::string:
            return UnicodeText::canonicallyEqual(*ifString(), *other.ifString());
        case Kind::integer:
            return *ifInteger() == *other.ifInteger();
        case Kind::real:
            return *ifReal() == *other.ifReal();
        case Kind::boolean:
            return *ifBool() == *other.ifBool();
        case Kind::date:
            return *ifDate() == *other.ifDate();
        case Kind::data:
            return *ifData() == *other.ifData();
        case Kind::array: {
            const Array& a = *arrayValue();
            const Array& b = *other.arrayValue();
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!(a[i] == b[i])) return false;
            }
            return true;
        }
        case Kind::dictionary:
            return dictionariesEqual(*dictionaryValue(), *other.dictionaryValue());
    }
    // Every case above returns, so this is reached only when the index matches none of them, as in
    // a variant left valueless by an exception.
    return false;
}

}  // namespace quorvel
