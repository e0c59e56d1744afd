#pragma once

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/profiles/Profile.h"

namespace quorvel::DockSettingsSummary {

// One labelled row of the detail pane's "Dock" section.
struct Row {
    QString label;
    QString value;
    bool operator==(const Row&) const = default;
};

// A size from a file or the Dock as a whole number, halves away from zero. A value that is not
// finite or does not fit an integer never reaches the conversion: it shows as `fallback`.
long long roundedSize(double size, long long fallback);

QString sizeText(const DockLayout& layout);           // "48 points"
QString magnificationText(const DockLayout& layout);  // "On, up to 64 points" or "Off"
// Year, abbreviated month, day, hour and minute in the locale's own order and clock.
QString savedText(ReferenceDate saved, const QLocale& locale);

// The seven rows in their order; `positionTitle` names a Dock edge.
std::vector<Row> rows(const Profile& profile, const QLocale& locale,
                      const std::function<QString(DockPosition)>& positionTitle);

// How the "Not on this Mac" section names a tile and which symbol it shows.
QString skippedTitle(const DockTile& tile);
QString skippedSymbol(const DockTile& tile);

}  // namespace quorvel::DockSettingsSummary
