#pragma once

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dock/JsonNode.h"

namespace quorvel {

// One value of a document parsed by simdjson, with the members of NlohmannNode, so that one
// decoder reads both. simdjson keeps an object's members as written, duplicates included; this
// view answers as a parser that keeps the last of duplicate keys.
class SimdJsonNode {
public:
    explicit SimdJsonNode(simdjson::dom::element element) : element_(element) {}

    JsonKind kind() const {
        using Type = simdjson::dom::element_type;
        switch (element_.type()) {
            case Type::BOOL:
                return JsonKind::boolean;
            case Type::INT64:
                return JsonKind::integer;
            case Type::UINT64:
                return JsonKind::unsignedInteger;
            case Type::DOUBLE:
                return JsonKind::real;
            case Type::STRING:
                return JsonKind::string;
            case Type::ARRAY:
                return JsonKind::array;
            case Type::OBJECT:
                return JsonKind::object;
            default:
                return JsonKind::null;
        }
    }
    bool boolean() const { return element_.get_bool().value_unsafe(); }
    std::int64_t int64() const { return element_.get_int64().value_unsafe(); }
    std::uint64_t uint64() const { return element_.get_uint64().value_unsafe(); }
    double real() const {
        switch (kind()) {
            case JsonKind::integer:
                return static_cast<double>(int64());
            case JsonKind::unsignedInteger:
                return static_cast<double>(uint64());
            default:
                return element_.get_double().value_unsafe();
        }
    }
    std::string_view string() const { return element_.get_string().value_unsafe(); }
    std::size_t size() const {
        return kind() == JsonKind::array ? array().size() : object().size();
    }

    std::optional<SimdJsonNode> member(std::string_view key) const {
        std::optional<SimdJsonNode> found;
        for (auto field : object()) {
            if (field.key == key) found = SimdJsonNode(field.value);
        }
        return found;
    }
    template <typename Visit>
    void forEachItem(Visit visit) const {
        std::size_t index = 0;
        for (auto item : array()) visit(index++, SimdJsonNode(item));
    }
    template <typename Visit>
    void forEachMember(Visit visit) const {
        // Files written by the system have their keys sorted already: no copy needed then.
        bool sorted = true;
        std::string_view previous;
        bool first = true;
        for (auto field : object()) {
            if (!first && !(previous < field.key)) {
                sorted = false;
                break;
            }
            previous = field.key;
            first = false;
        }
        if (sorted) {
            for (auto field : object()) visit(field.key, SimdJsonNode(field.value));
            return;
        }
        std::vector<std::pair<std::string_view, simdjson::dom::element>> members;
        for (auto field : object()) members.emplace_back(field.key, field.value);
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Of equal keys, the last written stands.
            if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
            visit(members[i].first, SimdJsonNode(members[i].second));
        }
    }
    std::string text() const { return simdjson::minify(element_); }

private:
    // Copies: the parser's results are temporaries that a loop must not outlive.
    simdjson::dom::array array() const {
        simdjson::dom::array value;
        if (element_.get_array().get(value) != simdjson::SUCCESS) return {};
        return value;
    }
    simdjson::dom::object object() const {
        simdjson::dom::object value;
        if (element_.get_object().get(value) != simdjson::SUCCESS) return {};
        return value;
    }

    simdjson::dom::element element_;
};

}  // namespace quorvel
