#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>

namespace quorvel {

// One of the maker's apps as the feed promotes it. Identified by `id`, which also hides the host
// application from its own list.
struct MoreAppsEntry {
    // The texts of one language; an absent text means the base one.
    struct Localized {
        std::optional<QString> name;
        std::optional<QString> detail;
        bool operator==(const Localized&) const = default;
    };

    QString id;
    QString name;
    QString detail;
    QString symbol;  // a symbol name drawn as the app's icon
    QString tint;    // the colour name of the icon tile
    QString url;     // an App Store page, the maker's site or the storefront
    std::optional<QString> bundleId;
    // Keyed by two-letter language codes ("es").
    std::optional<std::map<QString, Localized>> localized;

    bool operator==(const MoreAppsEntry&) const = default;

    // Whether the address is on the App Store's web host (any scheme).
    bool isAppStore() const;
    // Whether the address is on the maker's web site, with or without "www.".
    bool isMakerSite() const;

    // The name and detail to show in a language: the translation when there is one for exactly
    // that key, else the base text. A present translation is returned as it is, even empty.
    QString nameIn(const QString& language) const;
    QString detailIn(const QString& language) const;

    // The address to open: a maker-site address gets the campaign query for a valid source
    // token, replacing any query it had; others come back unchanged. None when `url` does not
    // parse. The allow-list is not applied here.
    std::optional<QUrl> link(const QString& utmSource) const;

    // JSON as the feed writes it: required keys always, optional ones only when present.
    // fromJson throws MoreAppsError::notJSON for a missing key or a value of the wrong type; a
    // null optional key is absent.
    static MoreAppsEntry fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

}  // namespace quorvel
