// Checking written bytes against the values they were written from, with the same checked reader
// that decodes files, but without building the values again: texts and data are compared where
// they lie in the bytes, containers member by member.
#include "core/dock/BinaryPlistReader.h"

namespace quorvel::BinaryPlist {

namespace {

using reading::Object;
using reading::Reader;

class Check {
public:
    explicit Check(Reader& reader) : reader_(reader) {}

    bool textIs(const Object& object, const std::string& expected) {
        if (object.type == 0x5) {
            reader_.need(object.payload, object.count);
            reader_.charge(object.count);
            return object.count == expected.size() &&
                   std::memcmp(reader_.at(object.payload), expected.data(), expected.size()) == 0;
        }
        std::optional<std::string> read = reader_.text(object);
        return read && *read == expected;
    }

    // Whether the object reads as exactly `expected`, as identical() sees it. The members of a
    // dictionary must come in key order, as the writer puts them.
    bool matches(std::uint64_t ref, const PlistValue& expected, int depth) {
        const Object object = reader_.object(ref);
        switch (expected.kind()) {
            case PlistValue::Kind::string:
                return textIs(object, *expected.ifString());
            case PlistValue::Kind::data: {
                const PlistData& data = *expected.ifData();
                if (object.type != 0x4 || object.count != data.size()) return false;
                reader_.need(object.payload, object.count);
                reader_.charge(object.count);
                // An empty vector may hold no buffer at all, which memcmp must not be given.
                return data.empty() ||
                       std::memcmp(reader_.at(object.payload), data.data(), data.size()) == 0;
            }
            case PlistValue::Kind::array: {
                const PlistValue::Array& items = *expected.arrayValue();
                if (object.type != 0xA || object.count != items.size()) return false;
                reader_.enter(ref, object, depth, 1);
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (!matches(reader_.refAt(object, i), items[i], depth + 1)) return false;
                }
                reader_.leave(ref);
                return true;
            }
            case PlistValue::Kind::dictionary: {
                const PlistValue::Dictionary& members = *expected.dictionaryValue();
                if (object.type != 0xD || object.count != members.size()) return false;
                reader_.enter(ref, object, depth, 2);
                if (!membersMatch(object, members, 0, depth + 1)) return false;
                reader_.leave(ref);
                return true;
            }
            case PlistValue::Kind::integer:
                // Most of a tile's numbers: read from the object in hand, not looked up again.
                if (object.type == 0x1) {
                    const std::optional<PlistValue> read = reader_.integer(object);
                    return read && *read->ifInteger() == *expected.ifInteger();
                }
                return false;
            default: {
                std::optional<PlistValue> read = reader_.value(ref, depth);
                return read && identical(*read, expected);
            }
        }
    }

    // The dictionary's members from the `first`-th on are those of `members`, in their order.
    bool membersMatch(const Object& object, const PlistValue::Dictionary& members,
                      std::uint64_t first, int depth) {
        std::uint64_t i = first;
        for (const auto& [key, value] : members) {
            if (!textIs(reader_.object(reader_.refAt(object, i)), key) ||
                !matches(reader_.refAt(object, object.count + i), value, depth)) {
                return false;
            }
            ++i;
        }
        return true;
    }

private:
    Reader& reader_;
};

}  // namespace

bool holds(std::span<const std::uint8_t> bytes, const PlistDomain& domain) {
    Reader reader(bytes);
    Check check(reader);
    const std::uint64_t root = reader.top();
    const Object object = reader.object(root);
    if (object.type != 0xD || object.count != domain.values.size() + domain.extras.size()) {
        return false;
    }
    reader.enter(root, object, -1, 2);
    // The writer puts the values of ours first, then the extras, each in key order.
    if (!check.membersMatch(object, domain.values, 0, 0)) return false;
    std::uint64_t i = domain.values.size();
    for (const auto& [key, extra] : domain.extras) {
        if (!check.textIs(reader.object(reader.refAt(object, i)), key) ||
            !(reader.extra(reader.refAt(object, object.count + i), 0) == extra)) {
            return false;
        }
        ++i;
    }
    return true;
}

}  // namespace quorvel::BinaryPlist
