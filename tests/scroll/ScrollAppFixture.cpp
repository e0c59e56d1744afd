/*
 * Puts a scroll controller over a three-profile model, with the clock, permission, tap, card and
 * Dock band in the test's hands. SetUp fills the model; a test then adjusts settings or fields and
 * calls makeController, after which notch sends samples through the tap into the controller.
 */
#include "tests/scroll/ScrollAppFixture.h"

#include <QSettings>

#include "app/model/AppSettings.h"

namespace quorvel::test {

void ScrollAppFixture::SetUp() {
    WindowsFixture::SetUp();
    a = addProfile("A", layoutOf({"Finder"}));
    b = addProfile("B", layoutOf({"Mail"}));
    c = addProfile("C", layoutOf({"Notes"}));
    setDock(layoutOf({"Finder"}));
    model().setCurrent(layoutOf({"Finder"}));
}

void ScrollAppFixture::TearDown() {
    // The controller works over the base fixture's model, so it goes before the base cleans up.
    controller_.reset();
    WindowsFixture::TearDown();
}

DockScrollController& ScrollAppFixture::makeController() {
    DockScrollController::Services services;
    services.tap = tap;
    services.permission = permission;
    // Read through this, so moving now changes the time a living controller sees.
    services.uptime = [this] { return now; };
    services.card = card;
    services.dockArea = [this] {
        ++areaReads;
        return area;
    };
    services.pollInterval = std::chrono::milliseconds(1);
    controller_ = std::make_unique<DockScrollController>(model(), services);
    return *controller_;
}

void ScrollAppFixture::setScrollOverDock(bool on) {
    AppSettings settings = model().settings();
    settings.bars.scrollOverDock = on;
    model().setSettings(settings);
}

nlohmann::json ScrollAppFixture::storedSettings() const {
    const QByteArray bytes = QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"))
                                 .value(QString::fromLatin1(AppSettings::defaultsKey))
                                 .toByteArray();
    // Bytes that are absent or no JSON give a discarded value instead of an exception.
    return nlohmann::json::parse(bytes.toStdString(), nullptr, false);
}

void ScrollAppFixture::notch(double deltaY) {
    tap->send(scrolltest::notch(deltaY, now));
}

}  // namespace quorvel::test
