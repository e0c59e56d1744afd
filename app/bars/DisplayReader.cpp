#include "app/bars/DisplayReader.h"

#include <QUuid>
#include <cmath>

#include "core/bars/DisplayKey.h"

namespace quorvel {

namespace {

// The namespace of the name-based identifiers made from EDID fields.
const QUuid edidNamespace(QStringLiteral("{6f1d3c52-8a3e-4b57-9c1e-2d7b0e5a4f19}"));

double usable(double millimetres, double points) {
    return std::isfinite(millimetres) && millimetres > 0 ? millimetres : points;
}

}  // namespace

std::optional<std::string> DisplayReader::identifier(const ScreenInfo& screen) {
    const QString serial = screen.serialNumber.trimmed();
    QString edid = screen.manufacturer.trimmed() + QLatin1Char('\n') + screen.model.trimmed() +
                   QLatin1Char('\n') + serial;
    if (serial.isEmpty()) {
        // Without a model the connector is already the display's name, and so in its fallback
        // key. With one, two monitors of that model would share everything but their port.
        const QString connector = screen.name.trimmed();
        if (screen.model.trimmed().isEmpty() || connector.isEmpty()) return std::nullopt;
        edid += QLatin1Char('\n') + connector;
    }
    return QUuid::createUuidV5(edidNamespace, edid)
        .toString(QUuid::WithoutBraces)
        .toUpper()
        .toStdString();
}

ConnectedDisplay DisplayReader::display(const ScreenInfo& screen, int index,
                                        const std::vector<ScreenInfo>& all) {
    // The connector's name changes with the port; the model's name does not.
    const QString shown = screen.model.trimmed().isEmpty() ? screen.name : screen.model;
    const std::string name = shown.toStdString();
    const double width = usable(screen.widthMm, screen.area.frame.width);
    const double height = usable(screen.heightMm, screen.area.frame.height);
    ConnectedDisplay display;
    display.key = DisplayKey::make(identifier(screen), name, width, height);
    display.fallbackKey = DisplayKey::fallback(name, width, height);
    display.name = name;
    display.area = screen.area;
    display.isMain = index == 0;
    for (std::size_t other = 0; other < all.size(); ++other) {
        if (static_cast<int>(other) != index && all[other].area.frame == screen.area.frame) {
            display.mirrored = true;
        }
    }
    return display;
}

std::vector<ConnectedDisplay> DisplayReader::connectedDisplays() const {
    const std::vector<ScreenInfo> screens = screens_.screens();
    std::vector<ConnectedDisplay> displays;
    displays.reserve(screens.size());
    for (std::size_t index = 0; index < screens.size(); ++index) {
        displays.push_back(display(screens[index], static_cast<int>(index), screens));
    }
    return displays;
}

}  // namespace quorvel
