/*
 * Holds the host's settings and works out whether the process may use the network.
 */
#include "more-apps/MoreAppsConfig.h"

#include <QFile>
#include <QSettings>

namespace quorvel {

MoreAppsConfig::MoreAppsConfig(QString thisAppID, std::optional<QString> source, bool direct,
                               std::optional<QString> bundle, bool network)
    : thisApp(std::move(thisAppID)),
      utmSource(source ? std::move(*source) : thisApp),
      isDirect(direct),
      bundleID(std::move(bundle)),
      allowsNetwork(network) {}

bool MoreAppsNetwork::allowed(bool sandboxed, bool networkClient) {
    return !sandboxed || networkClient;
}

bool MoreAppsNetwork::allowedByEntitlements() {
    // The sandbox file is read on the first call only; later calls return the stored answer.
    static const bool allowedOnce = [] {
        const QString info = QStringLiteral("/.flatpak-info");
        const bool sandboxed = QFile::exists(info);
        bool networkClient = false;
        if (sandboxed) {
            QSettings sandbox(info, QSettings::IniFormat);
            // A missing key reads as an empty string, so the network counts as not shared.
            const QStringList shared =
                sandbox.value(QStringLiteral("Context/shared")).toString().split(QLatin1Char(';'));
            networkClient = shared.contains(QStringLiteral("network"));
        }
        return allowed(sandboxed, networkClient);
    }();
    return allowedOnce;
}

}  // namespace quorvel
