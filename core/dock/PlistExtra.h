#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/dock/PlistValue.h"

namespace quorvel {

// A value of a property list that PlistValue has no case for (a UID, an integer beyond the signed
// 64-bit range, a set, a null), or a container that holds one somewhere. Nobody reads these; they
// are kept as read so that rewriting a file gives them back unchanged.
struct PlistExtra {
    enum class Kind { plain, null, uid, wideInteger, array, set, dictionary };

    Kind kind = Kind::null;
    PlistValue plain;                           // plain: a value of ours inside an extra container
    std::uint64_t high = 0;                     // uid and wideInteger: the upper 64 bits
    std::uint64_t low = 0;                      // uid and wideInteger: the lower 64 bits
    std::uint8_t width = 0;                     // uid: its width in bytes as stored, 1 to 16
    std::vector<PlistExtra> items;              // array and set, in order
    std::map<std::string, PlistExtra> members;  // dictionary

    static PlistExtra ofPlain(PlistValue value) {
        PlistExtra extra;
        extra.kind = Kind::plain;
        extra.plain = std::move(value);
        return extra;
    }

    // Exact equality: plain values compare as PlistDomain's identical() does.
    bool operator==(const PlistExtra& other) const;
};

}  // namespace quorvel
