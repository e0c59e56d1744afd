/*
 * Reads one feed entry from JSON, writes it back, and answers what the list needs to show and open
 * it. Reading checks only that keys are present and of the right type; whether an address may be
 * opened is decided elsewhere. The host tests and link() parse the stored address anew on each
 * call, so they follow a changed url.
 */
#include "more-apps/MoreAppsEntry.h"

#include "more-apps/MoreAppsError.h"
#include "more-apps/MoreAppsHosts.h"
#include "more-apps/MoreAppsValidator.h"

namespace quorvel {

namespace {

// A missing key yields an undefined value, which is no string either, so missing, null and
// mistyped values all throw here. An empty string passes.
QString requiredText(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (!value.isString()) throw MoreAppsError::notJSON();
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isString()) throw MoreAppsError::notJSON();
    return value.toString();
}

std::optional<QString> lowercaseHost(const QString& address) {
    const std::optional<QUrl> url = MoreAppsValidator::urlComponents(address);
    // An address that parses but names no host counts as having none, so it matches neither host
    // test.
    if (!url || url->host().isEmpty()) return std::nullopt;
    return url->host().toLower();
}

}  // namespace

bool MoreAppsEntry::isAppStore() const {
    // An empty optional never equals a string, so an address without a host gives false.
    return lowercaseHost(url) == MoreAppsHosts::appStoreWebHost();
}

bool MoreAppsEntry::isMakerSite() const {
    const std::optional<QString> host = lowercaseHost(url);
    const QString maker = MoreAppsHosts::makerSiteHost();
    // The whole host is compared: other subdomains, or a longer host that merely ends in the
    // maker's, do not match.
    return host && (*host == maker || *host == QStringLiteral("www.") + maker);
}

// Name and detail fall back separately: if "es" holds only a detail, nameIn("es") gives the base
// name while detailIn("es") gives the translation.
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
    // The source is put into the query without escaping, so it has to pass isToken() first. A
    // source that fails leaves the address as it was instead of failing the link. With source
    // "demo", the query "x=1" becomes "utm_source=demo&utm_medium=mac-app&utm_campaign=more-apps".
    if (isMakerSite() && MoreAppsValidator::isToken(utmSource)) {
        components->setQuery(QStringLiteral("utm_source=") + utmSource +
                             QStringLiteral("&utm_medium=mac-app&utm_campaign=more-apps"));
    }
    if (!components->isValid()) return std::nullopt;
    return components;
}

MoreAppsEntry MoreAppsEntry::fromJson(const QJsonValue& json) {
    if (!json.isObject()) throw MoreAppsError::notJSON();
    const QJsonObject object = json.toObject();
    MoreAppsEntry entry;
    entry.id = requiredText(object, QLatin1String("id"));
    entry.name = requiredText(object, QLatin1String("name"));
    entry.detail = requiredText(object, QLatin1String("detail"));
    entry.symbol = requiredText(object, QLatin1String("symbol"));
    entry.tint = requiredText(object, QLatin1String("tint"));
    entry.url = requiredText(object, QLatin1String("url"));
    entry.bundleId = optionalText(object, QLatin1String("bundleId"));
    const QJsonValue languages = object.value(QLatin1String("localized"));
    // Absent or null leaves localized unset, whereas an empty object gives a present, empty map.
    // The two compare unequal and are written differently by toJson().
    if (languages.isUndefined() || languages.isNull()) return entry;
    if (!languages.isObject()) throw MoreAppsError::notJSON();
    std::map<QString, Localized> texts;
    const QJsonObject byLanguage = languages.toObject();
    for (auto it = byLanguage.begin(); it != byLanguage.end(); ++it) {
        // Null is accepted for the whole "localized" key and for a single text, but not for a
        // language: "es": null refuses the entry.
        if (!it.value().isObject()) throw MoreAppsError::notJSON();
        const QJsonObject one = it.value().toObject();
        texts[it.key()] = Localized{optionalText(one, QLatin1String("name")),
                                    optionalText(one, QLatin1String("detail"))};
    }
    entry.localized = std::move(texts);
    return entry;
}

QJsonObject MoreAppsEntry::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id},         {QStringLiteral("name"), name},
                     {QStringLiteral("detail"), detail}, {QStringLiteral("symbol"), symbol},
                     {QStringLiteral("tint"), tint},     {QStringLiteral("url"), url}};
    if (bundleId) json.insert(QStringLiteral("bundleId"), *bundleId);
    if (localized) {
        QJsonObject languages;
        for (const auto& [language, texts] : *localized) {
            QJsonObject one;
            if (texts.name) one.insert(QStringLiteral("name"), *texts.name);
            if (texts.detail) one.insert(QStringLiteral("detail"), *texts.detail);
            // A language without texts is still written, as an empty object, so that reading the
            // result back gives an equal entry.
            languages.insert(language, one);
        }
        json.insert(QStringLiteral("localized"), languages);
    }
    return json;
}

}  // namespace quorvel
