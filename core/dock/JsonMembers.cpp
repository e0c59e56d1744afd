/*
 * Offers the JSON reading functions for plain nlohmann values by wrapping each value in a
 * NlohmannNode and handing it to the JsonRead templates. The conversion rules therefore live in
 * JsonRead, and a change there reaches the callers of these functions too. The functions ending in
 * Or look up a member by key and pass a fallback along, while the others read the given value
 * itself. `path` travels with every read so that an error can tell where in the document it arose.
 */
#include "core/dock/JsonMembers.h"

#include "core/dock/JsonRead.h"

namespace quorvel::JsonMembers {

namespace {

// The signature of a reader. Converting a JsonRead template to it gives memberOr one concrete
// function pointer whose result type matches the fallback.
template <typename T>
using Read = T (*)(const NlohmannNode&, const std::string&);

}  // namespace

// A member holding null counts as absent, and so does any key looked up in something that is not
// an object: "a" in {"a":null} gives nullptr. The pointer leads into `object` and is valid only
// while that member stays in place.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string join(const std::string& path, std::string_view key) {
    return JsonRead::join(path, key);
}

void requireObject(const nlohmann::json& json, const std::string& path) {
    JsonRead::requireObject(NlohmannNode(json), path);
}

const nlohmann::json::array_t& array(const nlohmann::json& json, const std::string& path) {
    // Checked before get_ref, whose own type error would know nothing of `path`.
    JsonRead::requireArray(NlohmannNode(json), path);
    // The caller gets a reference into `json`, not a copy, so `json` must outlive its use.
    return json.get_ref<const nlohmann::json::array_t&>();
}

std::string string(const nlohmann::json& json, const std::string& path) {
    return JsonRead::string(NlohmannNode(json), path);
}

bool boolean(const nlohmann::json& json, const std::string& path) {
    return JsonRead::boolean(NlohmannNode(json), path);
}

std::int64_t integer(const nlohmann::json& json, const std::string& path) {
    return JsonRead::integer(NlohmannNode(json), path);
}

double number(const nlohmann::json& json, const std::string& path) {
    return JsonRead::number(NlohmannNode(json), path);
}

Uuid uuid(const nlohmann::json& json, const std::string& path) {
    return JsonRead::uuid(NlohmannNode(json), path);
}

bool booleanOr(const nlohmann::json& object, std::string_view key, bool fallback,
               const std::string& path) {
    return JsonRead::memberOr(NlohmannNode(object), key, fallback,
                              Read<bool>(&JsonRead::boolean<NlohmannNode>), path);
}

std::string stringOr(const nlohmann::json& object, std::string_view key, std::string fallback,
                     const std::string& path) {
    // The fallback is this function's own copy, so it can be moved on instead of being copied
    // again.
    return JsonRead::memberOr(NlohmannNode(object), key, std::move(fallback),
                              Read<std::string>(&JsonRead::string<NlohmannNode>), path);
}

std::int64_t integerOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback,
                       const std::string& path) {
    return JsonRead::memberOr(NlohmannNode(object), key, fallback,
                              Read<std::int64_t>(&JsonRead::integer<NlohmannNode>), path);
}

double numberOr(const nlohmann::json& object, std::string_view key, double fallback,
                const std::string& path) {
    return JsonRead::memberOr(NlohmannNode(object), key, fallback,
                              Read<double>(&JsonRead::number<NlohmannNode>), path);
}

Uuid uuidOr(const nlohmann::json& object, std::string_view key, Uuid fallback,
            const std::string& path) {
    return JsonRead::memberOr(NlohmannNode(object), key, std::move(fallback),
                              Read<Uuid>(&JsonRead::uuid<NlohmannNode>), path);
}

std::optional<Uuid> optionalUuid(const nlohmann::json& object, std::string_view key,
                                 const std::string& path) {
    // The fallback is an empty optional, so the reader has to return an optional as well; the
    // lambda wraps the plain Uuid for that. It reports errors under `at`, the path memberOr hands
    // it, rather than under the outer `path`.
    return JsonRead::memberOr(
        NlohmannNode(object), key, std::optional<Uuid>(),
        [](const NlohmannNode& node, const std::string& at) -> std::optional<Uuid> {
            return JsonRead::uuid(node, at);
        },
        path);
}

}  // namespace quorvel::JsonMembers
