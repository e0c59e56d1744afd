// Decoding the binary property-list format with the checked reader of BinaryPlistReader.h.
#include "core/dock/BinaryPlistReader.h"

namespace quorvel::BinaryPlist {

using reading::Object;
using reading::Reader;

bool isBinary(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "bplist", 6) == 0;
}

PlistDomain readDomain(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    const std::uint64_t root = reader.top();
    Object object = reader.object(root);
    if (object.type != 0xD) {
        // Still read it through, so that a broken file is told apart from a wrong shape.
        reader.extra(root, 0);
        throw PlistError::readCorrupt();
    }
    // The root dictionary of a domain is not counted: its members nest as values of ours do alone.
    reader.enter(root, object, -1, 2);
    std::vector<PlistDomain::Member> members;
    members.reserve(static_cast<std::size_t>(object.count));
    for (std::uint64_t i = 0; i < object.count; ++i) {
        std::string name = reader.key(reader.refAt(object, i));
        std::uint64_t ref = reader.refAt(object, object.count + i);
        // Members count from zero, as a value of ours does on its own.
        if (std::optional<PlistValue> value = reader.value(ref, 0)) {
            members.push_back({std::move(name), std::move(*value)});
        } else {
            members.push_back({std::move(name), reader.extra(ref, 0)});
        }
    }
    reader.leave(root);
    return PlistDomain::fromMembers(std::move(members));
}

PlistValue readValue(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    std::optional<PlistValue> value = reader.value(reader.top(), 0);
    if (!value) {
        reader.extra(reader.top(), 0);
        throw PlistError::readCorrupt();
    }
    return std::move(*value);
}

}  // namespace quorvel::BinaryPlist
