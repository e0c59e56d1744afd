#include "core/profiles/ProfileFile.h"

#include "core/dock/CodingError.h"
#include "core/dock/DockKey.h"
#include "core/dock/JsonMembers.h"
#include "core/dock/JsonWriter.h"

namespace quorvel::ProfileFile {

nlohmann::json Envelope::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    if (format) json["format"] = *format;
    if (version) json["version"] = *version;
    if (profiles) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& profile : *profiles) list.push_back(profile.toJson());
        json["profiles"] = std::move(list);
    }
    return json;
}

Envelope Envelope::fromJson(const nlohmann::json& json, ReferenceDate now) {
    using namespace JsonMembers;
    requireObject(json, "");
    Envelope envelope;
    if (auto* member = find(json, "format")) envelope.format = string(*member, "format");
    if (auto* member = find(json, "version")) envelope.version = integer(*member, "version");
    if (auto* member = find(json, "profiles")) {
        const auto& items = array(*member, "profiles");
        std::vector<Profile> list;
        list.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            list.push_back(Profile::fromJson(items[i], now, "profiles[" + std::to_string(i) + "]"));
        }
        envelope.profiles = std::move(list);
    }
    return envelope;
}

std::string data(const std::vector<Profile>& profiles) {
    Envelope envelope{std::string(format), currentVersion, profiles};
    return JsonWriter::write(envelope.toJson(),
                             JsonWriter::Options{.pretty = true, .escapeSlashes = false});
}

std::vector<Profile> profiles(std::string_view data, ReferenceDate now) {
    Envelope envelope;
    try {
        envelope = Envelope::fromJson(nlohmann::json::parse(data), now);
    } catch (const DecodingError&) {
        throw ProfileFileError::notAProfile();
    } catch (const nlohmann::json::exception&) {
        throw ProfileFileError::notAProfile();
    }
    if (envelope.format != format) throw ProfileFileError::notAProfile();
    if (envelope.version && *envelope.version > currentVersion) {
        throw ProfileFileError::newerVersion(*envelope.version);
    }
    if (!envelope.profiles || envelope.profiles->empty()) throw ProfileFileError::notAProfile();
    for (const auto& profile : *envelope.profiles) {
        const PlistValue* apps = nullptr;
        if (auto it = profile.layout.values.find(std::string(DockKey::apps));
            it != profile.layout.values.end()) {
            apps = &it->second;
        }
        if (!apps || apps->kind() != PlistValue::Kind::array) throw ProfileFileError::noApps();
    }
    std::vector<Profile> result = std::move(*envelope.profiles);
    for (auto& profile : result) {
        profile.id = Uuid::random();
        profile.created = now;
    }
    return result;
}

}  // namespace quorvel::ProfileFile
