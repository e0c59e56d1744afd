/*
 * Supplies a row that stands for no entry, with a fixed symbol, a gray tile and a localized title
 * naming the site, and builds the page address with its campaign query.
 */
#include "more-apps/SeeAllMacAppsRow.h"

#include "menus/PackageLocalization.h"
#include "more-apps/MoreAppsHosts.h"
#include "more-apps/MoreAppsValidator.h"

namespace quorvel {

SeeAllMacAppsRow::SeeAllMacAppsRow(QString utmSource, PackageLocalization& texts, QWidget* parent)
    : MoreAppsRow(QStringLiteral("square.grid.2x2.fill"), color(QStringLiteral("gray")),
                  texts.localized(QStringLiteral("See all Mac apps on %@"),
                                  {MoreAppsHosts::makerSiteHost()}),
                  std::nullopt, parent),
      utmSource_(std::move(utmSource)) {}

QUrl SeeAllMacAppsRow::url(const QString& utmSource) {
    // A valid token holds only a-z, 0-9 and "-", so it can join the query without escaping; "a&b"
    // is replaced by "mac-app".
    const QString source =
        MoreAppsValidator::isToken(utmSource) ? utmSource : QStringLiteral("mac-app");
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(MoreAppsHosts::makerSiteHost());
    page.setPath(QStringLiteral("/mac"));
    page.setQuery(QStringLiteral("utm_source=") + source +
                  QStringLiteral("&utm_medium=mac-app&utm_campaign=more-apps&utm_content=all"));
    return page;
}

}  // namespace quorvel
