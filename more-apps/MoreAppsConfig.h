#pragma once

#include <QString>
#include <optional>

namespace quorvel {

// How the host application describes itself to the more-apps list.
struct MoreAppsConfig {
    // The host's feed identifier, so that it is not listed.
    QString thisApp;
    // The campaign source that links to the maker's site carry.
    QString utmSource;
    // Sold outside the App Store: every entry is listed, with the See-all row.
    bool isDirect = true;
    // The host's bundle identifier, so that the entry with it is not listed either.
    std::optional<QString> bundleID;
    // Whether the list may fetch the feed from the network.
    bool allowsNetwork = false;

    // Without a source, the host's feed identifier is the source.
    MoreAppsConfig(QString thisApp, std::optional<QString> utmSource, bool isDirect,
                   std::optional<QString> bundleID, bool allowsNetwork);

    bool operator==(const MoreAppsConfig&) const = default;
};

// Whether the process may reach the network at all.
namespace MoreAppsNetwork {
// Not sandboxed, or sandboxed with the right to open network connections.
bool allowed(bool sandboxed, bool networkClient);
// Worked out once. A Linux process has no entitlements: only a Flatpak sandbox limits it, and
// there the network is open when the sandbox shares it.
bool allowedByEntitlements();
}  // namespace MoreAppsNetwork

}  // namespace quorvel
