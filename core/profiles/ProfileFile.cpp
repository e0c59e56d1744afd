/*
 * Turns profiles into export text and such text back into profiles to add. data() wraps the list
 * in an envelope, writes it, then parses its own output and compares before returning it.
 * profiles() uses the same reader, then checks the tag, the version, the list and the app arrays,
 * and only after all of these pass gives out new identities. Both report a failed decoding as a
 * ProfileFileError.
 */
#include "core/profiles/ProfileFile.h"

#include "core/dock/CodingError.h"
#include "core/dock/DockKey.h"
#include "core/dock/JsonOutput.h"
#include "core/profiles/ProfileJsonDecoding.h"
#include "core/profiles/ProfileJsonText.h"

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
    return ProfileJsonDecoding::decodeEnvelope(NlohmannNode(json), now);
}

// Members go out in sorted key order to match toJson(); a list that is set but empty is written as
// an empty array, an unset one not at all.
void Envelope::writeJson(JsonOutput& out) const {
    out.openObject();
    if (format) {
        out.key("format");
        out.string(*format);
    }
    if (profiles) {
        out.key("profiles");
        out.openArray();
        for (const Profile& profile : *profiles) {
            out.item();
            profile.writeJson(out);
        }
        out.closeArray();
    }
    if (version) {
        out.key("version");
        out.integer(*version);
    }
    out.closeObject();
}

std::string data(const std::vector<Profile>& profiles) {
    Envelope envelope{std::string(format), currentVersion, profiles};
    JsonOutput out({.pretty = true, .escapeSlashes = false});
    envelope.writeJson(out);
    std::string text = out.take();
    // Read as an import will read it, before anyone writes it: a text that would not give these
    // very profiles back is never handed out.
    text.reserve(text.size() + ProfileJsonText::padding());
    std::optional<Envelope> back;
    try {
        // The 0 stands in for a missing "created", which writeJson() never leaves out, so it
        // cannot reach a profile here.
        back = ProfileJsonText::envelope(text, 0);
    } catch (const DecodingError&) {
        throw ProfileFileError::readBackDiffers();
    } catch (const nlohmann::json::exception&) {
        throw ProfileFileError::readBackDiffers();
    }
    // A name that was assigned uncleaned, such as " Work", still passes: readsBackAs() also
    // accepts its cleaned form.
    if (!back || !ProfileJsonText::readsBackAs(*back, envelope)) {
        throw ProfileFileError::readBackDiffers();
    }
    return text;
}

std::vector<Profile> profiles(std::string_view data, ReferenceDate now) {
    Envelope envelope;
    try {
        std::string text;
        // Reserved before the copy, so that envelope() finds the spare room past the end and the
        // fast parser can read in place rather than copy again.
        text.reserve(data.size() + ProfileJsonText::padding());
        text.assign(data);
        std::optional<Envelope> read = ProfileJsonText::envelope(text, now);
        if (!read) throw ProfileFileError::notAProfile();
        envelope = std::move(*read);
    } catch (const DecodingError&) {
        throw ProfileFileError::notAProfile();
    } catch (const nlohmann::json::exception&) {
        throw ProfileFileError::notAProfile();
    }
    // An unset format differs from the tag too, so a missing one is refused here. Checked before
    // the version, so another program's file is not called a newer one.
    if (envelope.format != format) throw ProfileFileError::notAProfile();
    // A missing version passes, as does 1; 2 is refused and reported as 2.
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
    // `saved` keeps the value that was read; only the identifier and `created` are replaced.
    for (auto& profile : result) {
        profile.id = Uuid::random();
        profile.created = now;
    }
    return result;
}

}  // namespace quorvel::ProfileFile
