#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The kinds of JSON value the decoders tell apart; numbers come as the parser read them.
enum class JsonKind { null, boolean, integer, unsignedInteger, real, string, array, object };

// The name of a kind in the decoders' messages.
inline const char* jsonTypeName(JsonKind kind) {
    switch (kind) {
        case JsonKind::null:
            return "null";
        case JsonKind::boolean:
            return "boolean";
        case JsonKind::string:
            return "string";
        case JsonKind::array:
            return "array";
        case JsonKind::object:
            return "object";
        default:
            return "number";
    }
}

// One value of a parsed nlohmann document, seen the way the decoders read any document (the
// other parser's view has the same members). Accessors other than kind() expect a value of
// their kind.
class NlohmannNode {
public:
    explicit NlohmannNode(const nlohmann::json& json) : json_(&json) {}

    JsonKind kind() const {
        using Type = nlohmann::json::value_t;
        switch (json_->type()) {
            case Type::boolean:
                return JsonKind::boolean;
            case Type::number_integer:
                return JsonKind::integer;
            case Type::number_unsigned:
                return JsonKind::unsignedInteger;
            case Type::number_float:
                return JsonKind::real;
            case Type::string:
                return JsonKind::string;
            case Type::array:
                return JsonKind::array;
            case Type::object:
                return JsonKind::object;
            default:
                return JsonKind::null;
        }
    }
    bool boolean() const { return json_->get<bool>(); }
    std::int64_t int64() const { return json_->get<std::int64_t>(); }
    std::uint64_t uint64() const { return json_->get<std::uint64_t>(); }
    // Any number, as a double.
    double real() const { return json_->get<double>(); }
    std::string_view string() const { return json_->get_ref<const std::string&>(); }
    std::size_t size() const { return json_->size(); }

    // The member `key` of an object (null included); none when missing.
    std::optional<NlohmannNode> member(std::string_view key) const {
        auto found = json_->find(key);
        if (found == json_->end()) return std::nullopt;
        return NlohmannNode(*found);
    }
    // visit(index, node) for each element of an array.
    template <typename Visit>
    void forEachItem(Visit visit) const {
        std::size_t index = 0;
        for (const auto& item : *json_) visit(index++, NlohmannNode(item));
    }
    // visit(key, node) for each member of an object, in byte order of the keys, one per key.
    template <typename Visit>
    void forEachMember(Visit visit) const {
        for (const auto& [key, value] : json_->get_ref<const nlohmann::json::object_t&>()) {
            visit(std::string_view(key), NlohmannNode(value));
        }
    }
    std::string text() const { return json_->dump(); }

private:
    const nlohmann::json* json_;
};

}  // namespace quorvel
