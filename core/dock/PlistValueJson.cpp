// PlistValue in its one-key JSON form, in which profiles keep their Dock values.
#include <cmath>
#include <limits>
#include <string_view>

#include "core/dock/CodingError.h"
#include "core/dock/PlistValue.h"

namespace quorvel {

namespace {

constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encoded(const PlistData& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(base64Alphabet[(n >> 18) & 63]);
        out.push_back(base64Alphabet[(n >> 12) & 63]);
        out.push_back(base64Alphabet[(n >> 6) & 63]);
        out.push_back(base64Alphabet[n & 63]);
    }
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2) n |= bytes[i + 1] << 8;
        out.push_back(base64Alphabet[(n >> 18) & 63]);
        out.push_back(base64Alphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? base64Alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: padded to a multiple of four, no whitespace, "=" only at the end.
std::optional<PlistData> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    PlistData out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int d[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                d[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // a digit after "="
            d[k] = base64Digit(c);
            if (d[k] < 0) return std::nullopt;
        }
        std::uint32_t n = (d[0] << 18) | (d[1] << 12) | (d[2] << 6) | d[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    }
    return out;
}

}  // namespace

nlohmann::json PlistValue::toJson() const {
    // Built member by member: nlohmann's initializer lists copy their elements, which would copy
    // every nested level again.
    nlohmann::json out = nlohmann::json::object();
    switch (kind()) {
        case Kind::string:
            out.emplace("s", *ifString());
            break;
        case Kind::integer:
            out.emplace("i", *ifInteger());
            break;
        case Kind::real:
            out.emplace("r", *ifReal());
            break;
        case Kind::boolean:
            out.emplace("b", *ifBool());
            break;
        case Kind::date:
            out.emplace("t", ifDate()->secondsSinceReferenceDate);
            break;
        case Kind::data:
            out.emplace("d", base64Encoded(*ifData()));
            break;
        case Kind::array: {
            nlohmann::json items = nlohmann::json::array();
            items.get_ref<nlohmann::json::array_t&>().reserve(arrayValue()->size());
            for (const PlistValue& item : *arrayValue()) items.push_back(item.toJson());
            out.emplace("a", std::move(items));
            break;
        }
        case Kind::dictionary: {
            nlohmann::json members = nlohmann::json::object();
            auto& object = members.get_ref<nlohmann::json::object_t&>();
            for (const auto& [key, value] : *dictionaryValue()) {
                object.emplace_hint(object.end(), key, value.toJson());
            }
            out.emplace("o", std::move(members));
            break;
        }
    }
    return out;
}

namespace {

// Where in the document a value stands, as a chain up to the caller's path. Only rendered as
// text when decoding fails, so a large document is not paid for in path strings.
struct CodingPath {
    const CodingPath* parent = nullptr;
    const std::string* root = nullptr;  // the caller's path, at the top of the chain
    std::string_view key;               // member name, when not an array element
    std::size_t index = 0;              // array element, when key is empty and parent is set
    int depth = 0;                      // values above this one

    std::string text() const {
        if (root) return *root;
        std::string base = parent->text();
        if (key.empty()) return base + "[" + std::to_string(index) + "]";
        return base.empty() ? std::string(key) : base + "." + std::string(key);
    }
};

[[noreturn]] void mismatch(const CodingPath& path, const char* expected,
                           const nlohmann::json& found) {
    throw DecodingError(DecodingError::Kind::typeMismatch, path.text(),
                        std::string("Expected to decode ") + expected + " but found " +
                            found.type_name() + " instead.");
}

std::int64_t decodeInteger(const nlohmann::json& value, const CodingPath& path) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
            return value.get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(max)) break;
            return static_cast<std::int64_t>(n);
        }
        case nlohmann::json::value_t::number_float: {
            // A number written with a fraction or exponent is an integer only when it is one.
            double d = value.get<double>();
            // -2^63 itself is left out: it is also what a too-small integer text rounds to.
            if (std::isfinite(d) && std::trunc(d) == d && d > -9223372036854775808.0 &&
                d < 9223372036854775808.0) {
                return static_cast<std::int64_t>(d);
            }
            break;
        }
        default:
            mismatch(path, "Int64", value);
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, path.text(),
                        "Parsed JSON number <" + value.dump() + "> does not fit in Int64.");
}

double decodeDouble(const nlohmann::json& value, const CodingPath& path) {
    if (!value.is_number()) mismatch(path, "Double", value);
    return value.get<double>();
}

PlistValue decodeJson(const nlohmann::json& json, const CodingPath& path) {
    using Kind = PlistValue::Kind;
    using V = PlistValue;
    if (!json.is_object()) mismatch(path, "a dictionary", json);
    if (path.depth > PlistValue::maximumDepth) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path.text(),
                            "The property-list value is nested too deeply.");
    }
    static const char* const keys[] = {"s", "i", "r", "b", "t", "d", "a", "o"};
    for (int index = 0; index < 8; ++index) {
        auto it = json.find(keys[index]);
        if (it == json.end() || it->is_null()) continue;
        const nlohmann::json& value = *it;
        const CodingPath memberPath{.parent = &path, .key = keys[index], .depth = path.depth};
        switch (static_cast<Kind>(index)) {
            case Kind::string:
                if (!value.is_string()) mismatch(memberPath, "String", value);
                return V::string(value.get<std::string>());
            case Kind::integer:
                return V::integer(decodeInteger(value, memberPath));
            case Kind::real:
                return V::real(decodeDouble(value, memberPath));
            case Kind::boolean:
                if (!value.is_boolean()) mismatch(memberPath, "Bool", value);
                return V::boolean(value.get<bool>());
            case Kind::date:
                return V::date(PlistDate{decodeDouble(value, memberPath)});
            case Kind::data: {
                if (!value.is_string()) mismatch(memberPath, "Data", value);
                auto bytes = base64Decoded(value.get_ref<const std::string&>());
                if (!bytes) {
                    throw DecodingError(DecodingError::Kind::dataCorrupted, memberPath.text(),
                                        "Encountered Data is not valid Base64.");
                }
                return V::data(std::move(*bytes));
            }
            case Kind::array: {
                if (!value.is_array()) mismatch(memberPath, "an array", value);
                V::Array items;
                items.reserve(value.size());
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const CodingPath itemPath{
                        .parent = &memberPath, .index = i, .depth = path.depth + 1};
                    items.push_back(decodeJson(value[i], itemPath));
                }
                return V::array(std::move(items));
            }
            case Kind::dictionary: {
                if (!value.is_object()) mismatch(memberPath, "a dictionary", value);
                V::Dictionary members;
                for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
                    const CodingPath memberKeyPath{
                        .parent = &memberPath, .key = key, .depth = path.depth + 1};
                    members.emplace_hint(members.end(), key, decodeJson(member, memberKeyPath));
                }
                return V::dictionary(std::move(members));
            }
        }
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, path.text(),
                        "Not a property-list value");
}

}  // namespace

PlistValue PlistValue::fromJson(const nlohmann::json& json, const std::string& path) {
    CodingPath root{.root = &path};
    return decodeJson(json, root);
}

}  // namespace quorvel
