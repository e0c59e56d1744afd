/*
 * A bounds-checked walk over untrusted bytes that turns numbered objects into PlistValue or
 * PlistExtra. The constructor validates the trailer once, and later lookups lean on that: object()
 * finds a marker through the offset table, need() checks a payload before it is read, and charge()
 * draws on one budget shared by the whole read. Containers recurse through enter(), refAt() and
 * leave(). Callers try value() first and turn to extra() when it answers none. Malformed bytes end
 * in an exception, so none means sound so far but without a PlistValue form.
 */
#pragma once

// Reading the binary property-list format. The trailer (last 32 bytes) gives the width of offsets
// and of object references, the number of objects, the root object and where the offset table
// starts; every object is a marker byte, an optional count and a payload.
// The reader is shared by decoding (BinaryPlistReader.cpp) and by the check of freshly written
// bytes (BinaryPlistCheck.cpp); nothing outside the coder uses it.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "core/dock/BinaryPlist.h"
#include "core/dock/BinaryPlistText.h"

namespace quorvel::BinaryPlist::reading {

// The magic and version, "bplist00"; no object offset may point into it.
constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;
// What one decoded value is charged against the expansion budget besides its payload.
constexpr std::size_t nodeCost = 32;

// For bytes that break the format. A key that is no text throws readCorrupt() instead, see key().
[[noreturn]] inline void refuse() {
    throw PlistError::notAPropertyList();
}

// Reads `width` bytes, most significant first. It checks no bounds, so the caller must have done
// so, and a width above 8 would push the leading bytes out of the result.
inline std::uint64_t bigEndian(const std::uint8_t* at, std::size_t width) {
    // References and offsets are mostly one or two bytes wide.
    if (width == 1) return at[0];
    // The bytes 01 02 give 1 << 8 | 2 = 258.
    if (width == 2) return static_cast<std::uint64_t>(at[0]) << 8 | at[1];
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | at[i];
    return value;
}

// Copies the bits rather than casting the pointer, which the aliasing rules forbid.
inline double realOf(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An object's marker, count and where its payload starts.
struct Object {
    std::uint8_t type = 0;  // the high nibble of the marker
    std::uint8_t info = 0;  // the low nibble
    // Bytes for data and ASCII text, code units for UTF-16, members for containers (a dictionary
    // has two references for each). For other types it merely repeats the low nibble.
    std::uint64_t count = 0;
    // An offset from the start of the file, past the marker and past a separate count if there is
    // one. It may equal the table's start when nothing follows, so need() comes before any read.
    std::size_t payload = 0;
};

// Holds a view, not a copy: the bytes must outlive the reader. The budget and the path marks
// change while reading, so one reader serves one walk at a time.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        // The size is tested first, so that the comparisons and the trailer lookup below stay
        // inside the bytes. A 41-byte file passes here but has no room for a table entry and is
        // refused below.
        if (bytes.size() < headerSize + 1 + trailerSize || !isBinary(bytes) ||
            std::memcmp(bytes.data() + 6, "00", 2) != 0) {
            refuse();
        }
        const std::uint8_t* trailer = bytes.data() + bytes.size() - trailerSize;
        offsetWidth_ = trailer[6];
        refWidth_ = trailer[7];
        objectCount_ = bigEndian(trailer + 8, 8);
        top_ = bigEndian(trailer + 16, 8);
        tableAt_ = bigEndian(trailer + 24, 8);
        const std::size_t tableEnd = bytes.size() - trailerSize;
        // The order matters: the width is known to be nonzero before it divides, and the table's
        // start is known not to exceed its end before the subtraction. Dividing instead of
        // multiplying keeps a huge object count from overflowing.
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8 ||
            objectCount_ < 1 || top_ >= objectCount_ || tableAt_ <= headerSize ||
            tableAt_ > tableEnd || objectCount_ > (tableEnd - tableAt_) / offsetWidth_) {
            refuse();
        }
        // One-byte references can name 256 objects at most, so a larger count is refused. Width 8
        // is left out because a shift by 64 is undefined.
        if (refWidth_ < 8 && objectCount_ > (std::uint64_t{1} << (8 * refWidth_))) refuse();
        // Shared objects are decoded again at each reference, so a small file could expand
        // enormously. A 1000-byte file may spend 64000 + 1048576 = 1112576.
        budget_ = 64 * bytes.size() + (std::size_t{1} << 20);
        // The object count is already bounded by the table's size, so this allocation cannot
        // exceed what the file could hold.
        onPath_.assign(static_cast<std::size_t>(objectCount_), false);
    }

    std::uint64_t top() const { return top_; }
    // The bytes from `offset`, which need() has checked.
    const std::uint8_t* at(std::size_t offset) const { return bytes_.data() + offset; }

    // Decodes the marker and count only; the payload is still unchecked when this returns, except
    // for the bytes of a separate count.
    Object object(std::uint64_t ref) const {
        if (ref >= objectCount_) refuse();
        const std::size_t offset = static_cast<std::size_t>(
            bigEndian(bytes_.data() + tableAt_ + ref * offsetWidth_, offsetWidth_));
        // An object must start between the header and the offset table, which also makes its
        // marker byte readable.
        if (offset < headerSize || offset >= tableAt_) refuse();
        Object object{static_cast<std::uint8_t>(bytes_[offset] >> 4),
                      static_cast<std::uint8_t>(bytes_[offset] & 0x0F), 0, offset + 1};
        object.count = object.info;
        bool counted = object.type == 0x4 || object.type == 0x5 || object.type == 0x6 ||
                       object.type == 0xA || object.type == 0xC || object.type == 0xD;
        // A low nibble of 15 means the count follows. For 5F 10 14 the marker 10 announces one
        // byte, 14 gives a count of 20, and the payload starts three bytes after the object.
        if (counted && object.info == 0x0F) {
            // The count is an integer object of its own: marker 0x1n, then 2^n bytes.
            need(object.payload, 1);
            std::uint8_t marker = bytes_[object.payload];
            if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3) refuse();
            std::size_t width = std::size_t{1} << (marker & 0x0F);
            need(object.payload + 1, width);
            object.count = bigEndian(bytes_.data() + object.payload + 1, width);
            object.payload += 1 + width;
        }
        return object;
    }

    // `count` items of `unit` bytes from `at` must lie before the offset table.
    void need(std::size_t at, std::uint64_t count, std::uint64_t unit = 1) const {
        // Divides the room left rather than multiplying the count, which could wrap. With 10 bytes
        // left and a unit of 2, up to 5 items pass. A count of zero passes even right at the
        // table.
        if (at > tableAt_ || (unit != 0 && count > (tableAt_ - at) / unit)) refuse();
    }

    // Nothing is ever given back, also not when value() answers none and extra() reads the same
    // object again. Callers with a payload run need() first, which keeps the sum from wrapping.
    void charge(std::uint64_t payload) {
        std::size_t cost = nodeCost + static_cast<std::size_t>(payload);
        if (cost > budget_) refuse();
        budget_ -= cost;
    }

    // Relies on enter() having checked the reference list. For a dictionary the index runs to
    // twice the count, as the values' references follow the keys'.
    std::uint64_t refAt(const Object& object, std::uint64_t index) const {
        std::uint64_t ref =
            bigEndian(bytes_.data() + object.payload + index * refWidth_, refWidth_);
        if (ref >= objectCount_) refuse();
        return ref;
    }

    // A text object (ASCII or UTF-16), as a dictionary key must be; none for another kind.
    std::optional<std::string> text(const Object& object) {
        if (object.type == 0x5) {
            // ASCII bytes are taken over unchanged, even those of 0x80 and above; the writer
            // stores text that is not valid UTF-8 this way.
            need(object.payload, object.count);
            charge(object.count);
            const char* at = reinterpret_cast<const char*>(bytes_.data() + object.payload);
            return std::string(at, static_cast<std::size_t>(object.count));
        }
        if (object.type == 0x6) {
            need(object.payload, object.count, 2);
            // A UTF-16 unit becomes at most three UTF-8 bytes; a surrogate pair takes four for its
            // two units.
            charge(object.count * 3);
            std::string out;
            if (!BinaryPlistText::utf16ToUtf8(bytes_.data() + object.payload,
                                              static_cast<std::size_t>(object.count), out)) {
                refuse();
            }
            return out;
        }
        return std::nullopt;
    }

    std::string key(std::uint64_t ref) {
        std::optional<std::string> key = text(object(ref));
        if (!key) throw PlistError::readCorrupt();
        return std::move(*key);
    }

    // Enters a container: refuses one that is already being read further up (a loop) or that
    // nests too deeply, and checks that its references lie within the objects.
    void enter(std::uint64_t ref, const Object& object, int depth, std::uint64_t refsPerItem) {
        // Marks cover only the containers open right now, so an array may name the same child
        // twice, but not itself or a container around it.
        if (depth > PlistValue::maximumDepth || onPath_[ref]) refuse();
        need(object.payload, object.count, refsPerItem * refWidth_);
        charge(object.count * refsPerItem);
        onPath_[ref] = true;
    }
    // Must follow each finished container, or a second, legitimate reference to it would be taken
    // for a loop.
    void leave(std::uint64_t ref) { onPath_[ref] = false; }

    // The value, or none when it (or something inside it) has no PlistValue form.
    std::optional<PlistValue> value(std::uint64_t ref, int depth) {
        Object object = this->object(ref);
        switch (object.type) {
            case 0x0:
                if (object.info == 0x8 || object.info == 0x9) {
                    charge(0);
                    return PlistValue::boolean(object.info == 0x9);
                }
                if (object.info == 0x0) return std::nullopt;  // null
                // This does not return, so control cannot fall into the integer case.
                refuse();
            case 0x1:
                return integer(object);
            case 0x2: {
                charge(0);
                if (object.info == 2) {
                    need(object.payload, 4);
                    auto bits = static_cast<std::uint32_t>(bigEndian(&bytes_[object.payload], 4));
                    float single = 0;
                    std::memcpy(&single, &bits, sizeof single);
                    return PlistValue::real(single);
                }
                if (object.info != 3) refuse();
                need(object.payload, 8);
                return PlistValue::real(realOf(bigEndian(&bytes_[object.payload], 8)));
            }
            case 0x3:
                if (object.info != 3) refuse();
                need(object.payload, 8);
                charge(0);
                return PlistValue::date(PlistDate{realOf(bigEndian(&bytes_[object.payload], 8))});
            case 0x4: {
                need(object.payload, object.count);
                charge(object.count);
                const std::uint8_t* at = bytes_.data() + object.payload;
                return PlistValue::data(PlistData(at, at + object.count));
            }
            case 0x5:
            case 0x6:
                // text() answers none only for other types, so the dereference holds.
                return PlistValue::string(*text(object));
            case 0x8:
                // The payload is checked even though it is not kept, so a truncated UID is refused
                // rather than reported as a value without our form.
                need(object.payload, object.info + 1);
                return std::nullopt;  // UID
            case 0xA:
                return array(ref, object, depth);
            case 0xC:
                // The members are not looked at here; extra() reads them.
                return std::nullopt;  // set
            case 0xD:
                return dictionary(ref, object, depth);
            default:
                refuse();
        }
    }

    std::optional<PlistValue> integer(const Object& object) {
        charge(0);
        if (object.info <= 3) {
            std::size_t width = std::size_t{1} << object.info;
            need(object.payload, width);
            std::uint64_t raw = bigEndian(&bytes_[object.payload], width);
            // One, two and four bytes are unsigned; eight are the signed 64-bit value.
            return PlistValue::integer(static_cast<std::int64_t>(raw));
        }
        if (object.info != 4) refuse();
        need(object.payload, 16);
        std::uint64_t high = bigEndian(&bytes_[object.payload], 8);
        std::uint64_t low = bigEndian(&bytes_[object.payload + 8], 8);
        auto asSigned = static_cast<std::int64_t>(low);
        // Sixteen bytes fit when the upper half only repeats the sign of the lower. High 0 with
        // low 5 gives 5; high 0 with low 2^63 gives none, as the cast would turn it negative.
        if ((high == 0 && asSigned >= 0) || (high == ~std::uint64_t{0} && asSigned < 0)) {
            return PlistValue::integer(asSigned);
        }
        return std::nullopt;
    }

    std::optional<PlistValue> array(std::uint64_t ref, const Object& object, int depth) {
        enter(ref, object, depth, 1);
        PlistValue::Array items;
        // Only after enter(), which has bounded the count by the bytes present.
        items.reserve(static_cast<std::size_t>(object.count));
        for (std::uint64_t i = 0; i < object.count; ++i) {
            std::optional<PlistValue> item = value(refAt(object, i), depth + 1);
            if (!item) {
                // The mark is cleared on this way out too, because extra() will enter the same
                // container again.
                leave(ref);
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        leave(ref);
        return PlistValue::array(std::move(items));
    }

    std::optional<PlistValue> dictionary(std::uint64_t ref, const Object& object, int depth) {
        enter(ref, object, depth, 2);
        std::vector<PlistValue::Dictionary::value_type> members;
        members.reserve(static_cast<std::size_t>(object.count));
        for (std::uint64_t i = 0; i < object.count; ++i) {
            std::string name = key(refAt(object, i));
            // With three members, the second has its key at reference 1 and its value at 3 + 1 =
            // 4.
            std::optional<PlistValue> member = value(refAt(object, object.count + i), depth + 1);
            if (!member) {
                leave(ref);
                return std::nullopt;
            }
            members.emplace_back(std::move(name), std::move(*member));
        }
        leave(ref);
        // Of a key given twice, the last one counts.
        return PlistValue::dictionary(PlistValue::Dictionary::fromUnsorted(std::move(members)));
    }

    // Any value, kept whole; read only for values value() has no form for.
    PlistExtra extra(std::uint64_t ref, int depth) {
        Object object = this->object(ref);
        PlistExtra out;
        switch (object.type) {
            case 0x0:
                // Booleans leave the switch and are read by value() below, which also refuses
                // unknown low nibbles.
                if (object.info != 0x0) break;
                charge(0);
                out.kind = PlistExtra::Kind::null;
                return out;
            case 0x1:
                if (object.info == 4) {
                    need(object.payload, 16);
                    out.kind = PlistExtra::Kind::wideInteger;
                    out.high = bigEndian(&bytes_[object.payload], 8);
                    out.low = bigEndian(&bytes_[object.payload + 8], 8);
                    // integer() does the charging and decides whether the number fits 64 bits; if
                    // so, the halves filled in above are dropped for a plain value.
                    if (auto plain = integer(object)) return PlistExtra::ofPlain(*plain);
                    return out;
                }
                break;
            case 0x8: {
                std::size_t width = object.info + 1u;
                need(object.payload, width);
                charge(width);
                out.kind = PlistExtra::Kind::uid;
                out.width = static_cast<std::uint8_t>(width);
                // The last eight bytes go to `low`, what precedes them to `high`. A width of 10
                // puts two bytes in `high` and reads `low` from payload + 2; a width of 3 leaves
                // `high` at 0.
                std::size_t lowWidth = width > 8 ? 8 : width;
                out.high = width > 8 ? bigEndian(&bytes_[object.payload], width - 8) : 0;
                out.low = bigEndian(&bytes_[object.payload + width - lowWidth], lowWidth);
                return out;
            }
            case 0xA:
            case 0xC: {
                enter(ref, object, depth, 1);
                out.kind = object.type == 0xA ? PlistExtra::Kind::array : PlistExtra::Kind::set;
                out.items.reserve(static_cast<std::size_t>(object.count));
                for (std::uint64_t i = 0; i < object.count; ++i) {
                    out.items.push_back(extra(refAt(object, i), depth + 1));
                }
                leave(ref);
                return collapsed(std::move(out));
            }
            case 0xD: {
                enter(ref, object, depth, 2);
                out.kind = PlistExtra::Kind::dictionary;
                for (std::uint64_t i = 0; i < object.count; ++i) {
                    std::string name = key(refAt(object, i));
                    // The last of a repeated key wins, as in dictionary().
                    out.members.insert_or_assign(std::move(name),
                                                 extra(refAt(object, object.count + i), depth + 1));
                }
                leave(ref);
                return collapsed(std::move(out));
            }
            default:
                break;
        }
        // Kinds with no PlistValue form were handled above, so none is not expected here.
        std::optional<PlistValue> plain = value(ref, depth);
        if (!plain) refuse();
        return PlistExtra::ofPlain(std::move(*plain));
    }

private:
    // An array or dictionary whose members all have our form is one value of ours.
    static PlistExtra collapsed(PlistExtra container) {
        auto plain = [](const PlistExtra& member) {
            return member.kind == PlistExtra::Kind::plain;
        };
        // Also true of an empty array, which thus becomes plain. Since inner containers collapse
        // first, only those holding something without our form stay extras. A set is returned as
        // it is.
        if (container.kind == PlistExtra::Kind::array &&
            std::all_of(container.items.begin(), container.items.end(), plain)) {
            PlistValue::Array items;
            for (PlistExtra& item : container.items) items.push_back(std::move(item.plain));
            return PlistExtra::ofPlain(PlistValue::array(std::move(items)));
        }
        if (container.kind == PlistExtra::Kind::dictionary &&
            std::all_of(container.members.begin(), container.members.end(),
                        [&](const auto& member) { return plain(member.second); })) {
            PlistValue::Dictionary members;
            for (auto& [key, member] : container.members)
                members.emplace(key, std::move(member.plain));
            return PlistExtra::ofPlain(PlistValue::dictionary(std::move(members)));
        }
        return container;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offsetWidth_ = 0;
    std::size_t refWidth_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t top_ = 0;
    // Also the end of the area where objects and their payloads may lie.
    std::size_t tableAt_ = 0;
    std::size_t budget_ = 0;
    // One flag per object, set between enter() and leave().
    std::vector<bool> onPath_;
};

}  // namespace quorvel::BinaryPlist::reading
