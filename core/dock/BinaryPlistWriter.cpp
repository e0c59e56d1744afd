// Writing the binary property-list format: the values are first laid out as a flat list of
// objects (equal texts and integers written once), then written with references as narrow as the
// number of objects allows and offsets as narrow as the file's size allows.
#include <bit>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "core/dock/BinaryPlist.h"
#include "core/dock/BinaryPlistText.h"

namespace quorvel::BinaryPlist {

namespace {

// Bytes needed for the number, at least one: 0 and 255 take 1, 256 takes 2, 65536 takes 3. The
// limit of 8 also keeps the shift below 64.
std::size_t widthFor(std::uint64_t largest) {
    std::size_t width = 1;
    while (width < 8 && (largest >> (8 * width)) != 0) ++width;
    return width;
}

// Writes in place, so the caller must have made room for `width` bytes.
void putBigEndian(std::uint8_t* at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) *at++ = static_cast<std::uint8_t>(value >> (8 * i));
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) {
    const std::size_t at = out.size();
    // Grow first and take the address afterwards, since resizing may move the buffer.
    out.resize(at + width);
    putBigEndian(out.data() + at, value, width);
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Equal texts and integers are written once. An open-addressing table (a power of two of slots,
// linear probing, the hash spread by Fibonacci hashing) finds an earlier one without a node per
// entry or a division per lookup.
template <typename Key>
class Uniques {
public:
    // The item recorded for the key, or `fresh`, recorded now (and then true).
    std::pair<std::uint64_t, bool> find(Key key, std::uint64_t fresh) {
        // At most half the slots are filled, so probing always meets a free one and the loop ends.
        // This also creates the table on first use, before the mask is taken from its size.
        if (2 * (used_ + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        // The product's top bits choose the slot: with 256 slots the shift is 56, which leaves 8
        // bits.
        for (std::size_t i = (std::hash<Key>{}(key)*0x9E3779B97F4A7C15u) >> shift_;;
             i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.filled) {
                slot = Slot{key, fresh, true};
                ++used_;
                return {fresh, true};
            }
            if (slot.key == key) return {slot.item, false};
        }
    }

private:
    struct Slot {
        Key key{};
        std::uint64_t item = 0;
        // Needed as its own flag because the default key, an empty text or zero, is also a valid
        // key.
        bool filled = false;
    };

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        // 256 slots take 128 entries; the next one doubles the table to 512.
        const std::size_t size = old.empty() ? 256 : 2 * old.size();
        slots_.assign(size, Slot{});
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
        used_ = 0;
        for (const Slot& slot : old) {
            // Slots depend on the table's size, so entries are placed anew and counted again from
            // zero. The old entries fill at most a quarter of the new table, so find() does not
            // call grow() from here.
            if (slot.filled) find(slot.key, slot.item);
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    unsigned shift_ = 64;
};

// Serves one write(): the lists are not reset and the output is moved out at the end. Items point
// at the caller's texts and data rather than copying them, so the source must stay unchanged and
// alive until then.
class Writer {
public:
    std::vector<std::uint8_t> write(const DomainDictionary& members,
                                    const std::map<std::string, PlistExtra>& extras) {
        // Taken before anything else, so the root is object 0, as emit() states in the trailer.
        std::size_t root = reserve();
        const std::size_t mark = children_.size();
        for (const auto& [key, value] : members) {
            children_.push_back(text(key));
            children_.push_back(add(value, 0));
        }
        for (const auto& [key, extra] : extras) {
            children_.push_back(text(key));
            // Members of the root start at depth 0, the same count readDomain() uses.
            children_.push_back(add(extra, 0));
        }
        close(root, Item::dictionary, mark);
        return emit();
    }

private:
    // One object still to be written. `low` holds the bits of a number, date or boolean; `high`
    // joins it for a UID or a wide integer; containers use `firstRef` and `count`, pointing into
    // refs_.
    struct Item {
        enum Kind : std::uint8_t {
            text,
            integer,
            real,
            date,
            data,
            boolean,
            null,
            uid,
            wide,
            array,
            set,
            dictionary
        };
        Kind kind = null;
        std::uint8_t width = 0;
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        const void* source = nullptr;  // text: the std::string; data: the PlistData
        std::size_t firstRef = 0;
        std::size_t count = 0;
    };

    // A container takes its number before its children are added. It is handled by index because
    // items_ may move as it grows.
    std::size_t reserve() {
        items_.emplace_back();
        return items_.size() - 1;
    }

    std::size_t push(Item item) {
        items_.push_back(item);
        return items_.size() - 1;
    }

    // Closes the container at `at` whose children were pushed on children_ since `mark` (a
    // dictionary's as key, value, key, value…): the format wants its keys, then its values.
    void close(std::size_t at, Item::Kind kind, std::size_t mark) {
        const std::size_t pushed = children_.size() - mark;
        items_[at].kind = kind;
        // Inner containers have closed by now, so this container's references lie in one unbroken
        // run from here.
        items_[at].firstRef = refs_.size();
        if (kind == Item::dictionary) {
            items_[at].count = pushed / 2;
            // Pushed as k1 v1 k2 v2, the references end up as k1 k2 v1 v2.
            for (std::size_t i = mark; i < children_.size(); i += 2) refs_.push_back(children_[i]);
            for (std::size_t i = mark + 1; i < children_.size(); i += 2) {
                refs_.push_back(children_[i]);
            }
        } else {
            items_[at].count = pushed;
            refs_.insert(refs_.end(), children_.begin() + static_cast<std::ptrdiff_t>(mark),
                         children_.end());
        }
        // Drops only this container's entries; those of the containers around it stay for their
        // own close().
        children_.resize(mark);
    }

    static void checkDepth(int depth) {
        // The same limit as in the reader's enter(), so nesting that passes here is not refused
        // when read back.
        if (depth > PlistValue::maximumDepth) {
            throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                             "A value is nested too deeply to be stored in a property list.");
        }
    }

    std::uint64_t text(const std::string& value) {
        // The size of items_ is the number the next push() will give. Nothing may be pushed
        // between this lookup and the push below, or the recorded number would name another
        // object.
        auto [at, added] = texts_.find(std::string_view(value), items_.size());
        if (added) {
            payload_ += 2 * value.size();  // at most, as UTF-16
            push(Item{Item::text, 0, 0, 0, &value, 0, 0});
        }
        return at;
    }

    // Answers the object's number. Only texts and integers are shared; a real, date, boolean or
    // data gets a new object each time.
    std::uint64_t add(const PlistValue& value, int depth) {
        switch (value.kind()) {
            case PlistValue::Kind::string:
                return text(*value.ifString());
            case PlistValue::Kind::integer: {
                auto [at, added] = integers_.find(*value.ifInteger(), items_.size());
                if (added) {
                    // Keeps the two's complement bits; integer() turns them back to find the sign.
                    push(Item{Item::integer, 0, 0, static_cast<std::uint64_t>(*value.ifInteger())});
                }
                return at;
            }
            case PlistValue::Kind::real:
                return push(Item{Item::real, 0, 0, bitsOf(*value.ifReal())});
            case PlistValue::Kind::boolean:
                return push(Item{Item::boolean, 0, 0, *value.ifBool() ? 1u : 0u});
            case PlistValue::Kind::date:
                return push(
                    Item{Item::date, 0, 0, bitsOf(value.ifDate()->secondsSinceReferenceDate)});
            case PlistValue::Kind::data:
                payload_ += value.ifData()->size();
                return push(Item{Item::data, 0, 0, 0, value.ifData()});
            case PlistValue::Kind::array: {
                checkDepth(depth);
                std::size_t at = reserve();
                // An index rather than an iterator, as adding children may move the buffer.
                const std::size_t mark = children_.size();
                for (const PlistValue& item : *value.arrayValue())
                    children_.push_back(add(item, depth + 1));
                close(at, Item::array, mark);
                return at;
            }
            case PlistValue::Kind::dictionary: {
                checkDepth(depth);
                std::size_t at = reserve();
                const std::size_t mark = children_.size();
                for (const auto& [key, member] : *value.dictionaryValue()) {
                    children_.push_back(text(key));
                    children_.push_back(add(member, depth + 1));
                }
                close(at, Item::dictionary, mark);
                return at;
            }
        }
        return push(Item{Item::null});
    }

    std::uint64_t add(const PlistExtra& extra, int depth) {
        switch (extra.kind) {
            case PlistExtra::Kind::plain:
                // Goes to the other overload, so plain parts share their texts and integers with
                // the rest of the file.
                return add(extra.plain, depth);
            case PlistExtra::Kind::null:
                return push(Item{Item::null});
            case PlistExtra::Kind::uid:
                return push(Item{Item::uid, extra.width, extra.high, extra.low});
            case PlistExtra::Kind::wideInteger:
                return push(Item{Item::wide, 16, extra.high, extra.low});
            case PlistExtra::Kind::array:
            case PlistExtra::Kind::set: {
                checkDepth(depth);
                std::size_t at = reserve();
                const std::size_t mark = children_.size();
                for (const PlistExtra& item : extra.items)
                    children_.push_back(add(item, depth + 1));
                // A set is laid out like an array and differs only in its marker.
                close(at, extra.kind == PlistExtra::Kind::set ? Item::set : Item::array, mark);
                return at;
            }
            case PlistExtra::Kind::dictionary: {
                checkDepth(depth);
                std::size_t at = reserve();
                const std::size_t mark = children_.size();
                for (const auto& [key, member] : extra.members) {
                    children_.push_back(text(key));
                    children_.push_back(add(member, depth + 1));
                }
                close(at, Item::dictionary, mark);
                return at;
            }
        }
        return push(Item{Item::null});
    }

    // The low nibble holds counts up to 14, since 15 announces a separate count. Fourteen ASCII
    // characters start with 5E, twenty with 5F 10 14.
    void header(std::uint8_t type, std::size_t count) {
        if (count < 15) {
            out_.push_back(static_cast<std::uint8_t>((type << 4) | count));
            return;
        }
        out_.push_back(static_cast<std::uint8_t>((type << 4) | 0x0F));
        integer(count);
    }

    void integer(std::uint64_t raw) {
        const auto value = static_cast<std::int64_t>(raw);
        // A negative number needs all eight bytes, because the reader takes narrower ones as
        // unsigned: 200 is written as 10 C8, -1 as 13 and eight bytes FF.
        std::size_t width = value < 0 ? 8 : widthFor(raw);
        // Only widths of 1, 2, 4 and 8 exist, so others round up. 70000 needs three bytes and is
        // written in four: 12 00 01 11 70.
        std::uint8_t log = width == 1 ? 0 : width == 2 ? 1 : width <= 4 ? 2 : 3;
        out_.push_back(static_cast<std::uint8_t>(0x10 | log));
        putBigEndian(out_, raw, std::size_t{1} << log);
    }

    void emitText(const std::string& value) {
        if (!BinaryPlistText::isAscii(value)) {
            // Converted aside first, because the count of units has to be written before the units
            // themselves.
            scratch_.clear();
            std::size_t units = 0;
            if (BinaryPlistText::utf8ToUtf16(value, scratch_, units)) {
                // Counts units, not bytes: a lone U+00E9 becomes 61 00 E9.
                header(0x6, units);
                out_.insert(out_.end(), scratch_.begin(), scratch_.end());
                return;
            }
            // Bytes that are no UTF-8 came from a file as they are; they go back as they came.
        }
        header(0x5, value.size());
        out_.insert(out_.end(), value.begin(), value.end());
    }

    void emit(const Item& item, std::size_t refWidth) {
        switch (item.kind) {
            case Item::text:
                return emitText(*static_cast<const std::string*>(item.source));
            case Item::integer:
                return integer(item.low);
            case Item::real:
                out_.push_back(0x23);
                return putBigEndian(out_, item.low, 8);
            case Item::date:
                out_.push_back(0x33);
                return putBigEndian(out_, item.low, 8);
            case Item::data: {
                const auto& bytes = *static_cast<const PlistData*>(item.source);
                header(0x4, bytes.size());
                out_.insert(out_.end(), bytes.begin(), bytes.end());
                return;
            }
            case Item::boolean:
                out_.push_back(item.low ? 0x09 : 0x08);
                return;
            case Item::null:
                out_.push_back(0x00);
                return;
            case Item::uid:
                // The nibble holds the width less one, so 1 to 16 bytes fit. Beyond eight, the
                // leading bytes come from `high`: a width of 10 writes two of them, then all of
                // `low`, as extra() reads them.
                out_.push_back(static_cast<std::uint8_t>(0x80 | (item.width - 1)));
                if (item.width > 8) putBigEndian(out_, item.high, item.width - 8u);
                return putBigEndian(out_, item.low, item.width > 8 ? 8 : item.width);
            case Item::wide:
                // The low nibble 4 stands for 2^4 = 16 bytes, written as two halves.
                out_.push_back(0x14);
                putBigEndian(out_, item.high, 8);
                return putBigEndian(out_, item.low, 8);
            case Item::array:
            case Item::set:
            case Item::dictionary: {
                std::uint8_t type = item.kind == Item::array ? 0xA
                                    : item.kind == Item::set ? 0xC
                                                             : 0xD;
                header(type, item.count);
                std::size_t refCount = item.kind == Item::dictionary ? 2 * item.count : item.count;
                const std::size_t at = out_.size();
                // Makes room for all references at once and fills it in place, instead of growing
                // for each.
                out_.resize(at + refCount * refWidth);
                for (std::size_t i = 0; i < refCount; ++i) {
                    putBigEndian(out_.data() + at + i * refWidth, refs_[item.firstRef + i],
                                 refWidth);
                }
                return;
            }
        }
    }

    std::vector<std::uint8_t> emit() {
        // The largest reference is the count less one: 256 objects still need one byte, 257 need
        // two. The root is always there, so the subtraction cannot wrap.
        const std::size_t refWidth = widthFor(items_.size() - 1);
        std::vector<std::uint64_t> offsets;
        offsets.reserve(items_.size());
        // Every object takes a marker and up to nine bytes of count or number besides what
        // it holds; one allocation is enough for most files.
        out_.reserve(payload_ + 10 * items_.size() + refs_.size() * refWidth + 8 * items_.size() +
                     64);
        out_.assign({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
        for (const Item& item : items_) {
            // Taken before the object is written, so it is the position of its marker; the first
            // is 8, right after the header.
            offsets.push_back(out_.size());
            emit(item, refWidth);
        }
        const std::uint64_t tableAt = out_.size();
        // Offsets only rise, so the last one is the largest and sets the width for all.
        const std::size_t offsetWidth = widthFor(offsets.back());
        const std::size_t table = out_.size();
        out_.resize(table + offsets.size() * offsetWidth);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            putBigEndian(out_.data() + table + i * offsetWidth, offsets[i], offsetWidth);
        }
        // Fills trailer bytes 0 to 5, so that the widths land at 6 and 7, where the reader looks.
        // With three numbers of eight bytes the trailer comes to 32.
        out_.insert(out_.end(), 6, 0);
        out_.push_back(static_cast<std::uint8_t>(offsetWidth));
        out_.push_back(static_cast<std::uint8_t>(refWidth));
        putBigEndian(out_, items_.size(), 8);
        putBigEndian(out_, 0, 8);  // the root is the first object
        putBigEndian(out_, tableAt, 8);
        return std::move(out_);
    }

    // The position in this list is the object's number in the file.
    std::vector<Item> items_;
    std::size_t payload_ = 0;  // bytes of texts and data, for the output's first allocation
    // The references of all closed containers, one run after another; each item knows its own run.
    std::vector<std::uint64_t> refs_;
    // The children of the containers being laid out, innermost last: one buffer for all of them.
    std::vector<std::uint64_t> children_;
    // The keys are views into the caller's strings, not copies.
    Uniques<std::string_view> texts_;
    Uniques<std::int64_t> integers_;
    std::vector<std::uint8_t> out_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace

// The Writer is gone when this returns, so its pointers into `domain` do not outlast the call.
std::vector<std::uint8_t> write(const PlistDomain& domain) {
    return Writer().write(domain.values, domain.extras);
}

// For plain values alone: the empty map of extras adds no members.
std::vector<std::uint8_t> write(const DomainDictionary& domain) {
    return Writer().write(domain, {});
}

}  // namespace quorvel::BinaryPlist
