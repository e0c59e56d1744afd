#include "more-apps/MoreAppsEntry.h"

#include <nlohmann/json.hpp>

#include "core/CodingError.h"
#include "core/JsonMembers.h"
#include "more-apps/MoreAppsHosts.h"
#include "more-apps/MoreAppsValidator.h"

namespace quorvel {

namespace {

QString requiredText(const nlohmann::json& object, std::string_view key, const std::string& path) {
    const std::string at = JsonMembers::join(path, key);
    const nlohmann::json* value = JsonMembers::find(object, key);
    if (!value) throw DecodingError(DecodingError::Kind::keyNotFound, at, "Missing " + at + ".");
    return QString::fromStdString(JsonMembers::string(*value, at));
}

std::optional<QString> optionalText(const nlohmann::json& object, std::string_view key,
                                    const std::string& path) {
    const nlohmann::json* value = JsonMembers::find(object, key);
    if (!value) return std::nullopt;
    return QString::fromStdString(JsonMembers::string(*value, JsonMembers::join(path, key)));
}

std::optional<QString> lowercaseHost(const QString& address) {
    const std::optional<QUrl> url = MoreAppsValidator::urlComponents(address);
    if (!url || url->host().isEmpty()) return std::nullopt;
    return url->host().toLower();
}

}  // namespace

bool MoreAppsEntry::isAppStore() const {
    return lowercaseHost(url) == MoreAppsHosts::appStoreWebHost();
}

bool MoreAppsEntry::isMakerSite() const {
    const std::optional<QString> host = lowercaseHost(url);
    const QString maker = MoreAppsHosts::makerSiteHost();
    return host && (*host == maker || *host == QStringLiteral("www.") + maker);
}

QString MoreAppsEntry::nameIn(const QString& language) const {
    if (localized) {
        auto found = localized->find(language);
        if (found != localized->end() && found->second.name) return *found->second.name;
    }
    return name;
}

QString MoreAppsEntry::detailIn(const QString& language) const {
    if (localized) {
        auto found = localized->find(language);
        if (found != localized->end() && found->second.detail) return *found->second.detail;
    }
    return detail;
}

std::optional<QUrl> MoreAppsEntry::link(const QString& utmSource) const {
    std::optional<QUrl> components = MoreAppsValidator::urlComponents(url);
    if (!components) return std::nullopt;
    if (isMakerSite() && MoreAppsValidator::isToken(utmSource)) {
        components->setQuery(QStringLiteral("utm_source=") + utmSource +
                             QStringLiteral("&utm_medium=mac-app&utm_campaign=more-apps"));
    }
    if (!components->isValid()) return std::nullopt;
    return components;
}

MoreAppsEntry MoreAppsEntry::fromJson(const nlohmann::json& json, const std::string& path) {
    JsonMembers::requireObject(json, path);
    MoreAppsEntry entry;
    entry.id = requiredText(json, "id", path);
    entry.name = requiredText(json, "name", path);
    entry.detail = requiredText(json, "detail", path);
    entry.symbol = requiredText(json, "symbol", path);
    entry.tint = requiredText(json, "tint", path);
    entry.url = requiredText(json, "url", path);
    entry.bundleId = optionalText(json, "bundleId", path);
    if (const nlohmann::json* languages = JsonMembers::find(json, "localized")) {
        const std::string at = JsonMembers::join(path, "localized");
        JsonMembers::requireObject(*languages, at);
        std::map<QString, Localized> texts;
        for (auto it = languages->begin(); it != languages->end(); ++it) {
            const std::string languagePath = JsonMembers::join(at, it.key());
            JsonMembers::requireObject(it.value(), languagePath);
            texts[QString::fromStdString(it.key())] =
                Localized{optionalText(it.value(), "name", languagePath),
                          optionalText(it.value(), "detail", languagePath)};
        }
        entry.localized = std::move(texts);
    }
    return entry;
}

nlohmann::json MoreAppsEntry::toJson() const {
    nlohmann::json json = {{"id", id.toStdString()},         {"name", name.toStdString()},
                           {"detail", detail.toStdString()}, {"symbol", symbol.toStdString()},
                           {"tint", tint.toStdString()},     {"url", url.toStdString()}};
    if (bundleId) json["bundleId"] = bundleId->toStdString();
    if (localized) {
        nlohmann::json languages = nlohmann::json::object();
        for (const auto& [language, texts] : *localized) {
            nlohmann::json one = nlohmann::json::object();
            if (texts.name) one["name"] = texts.name->toStdString();
            if (texts.detail) one["detail"] = texts.detail->toStdString();
            languages[language.toStdString()] = std::move(one);
        }
        json["localized"] = std::move(languages);
    }
    return json;
}

}  // namespace quorvel
