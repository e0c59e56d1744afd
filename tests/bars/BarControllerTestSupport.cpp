/*
 * Builds the bar controller on in-memory services and gives the tests short ways to edit settings,
 * run queued work and look at panels. SetUp() creates the fakes before the controller that is
 * built from them, and TearDown() removes the controller first. Edits go through the model as in
 * the application, so their effect on the panels may need settle() before it can be checked.
 */
#include "tests/bars/BarControllerTestSupport.h"

#include <QCoreApplication>
#include <QEvent>

namespace quorvel::test {

void BarFixture::SetUp() {
    ModelFixture::SetUp();
    screens_ = std::make_unique<MemoryScreenSource>(
        std::vector<ScreenInfo>{MemoryScreenSource::screen("Main", {0, 0, 1440, 900}, 71)});
    windows_ = std::make_unique<MemoryWindowScanner>();
    pointer_ = std::make_unique<MemoryPointerState>();
    workspace_ = std::make_unique<MemoryWorkspace>();
    controller_ = std::make_unique<BarController>(
        model(),
        BarController::Services{*screens_, *windows_, *pointer_,
                                [this] { return workspace_.get(); }, [this] { return seconds_; }});
    // The hint is read when the content is made: set `hints` before the panel opens, and use the
    // placeholder's setHint() afterwards.
    controller_->setContentFactory(
        [this](const Uuid& id, bool) { return new BarPlaceholder(hintFor(id)); });
}

void BarFixture::TearDown() {
    // The controller goes while the model and the fakes still exist, and settle() then runs the
    // deletions it left queued.
    controller_.reset();
    settle();
    ModelFixture::TearDown();
}

QSize BarFixture::hintFor(const Uuid& id) const {
    auto found = hints.find(id);
    return found == hints.end() ? QSize(600, 64) : found->second;
}

// Null when there is no such panel or when its content is not a placeholder.
BarPlaceholder* BarFixture::content(const Uuid& id) {
    BarPanel* panel = controller_->panel(id);
    return panel ? qobject_cast<BarPlaceholder*>(panel->content()) : nullptr;
}

void BarFixture::editBars(const std::function<void(BarSettings&)>& edit) {
    model().editSettings([&](AppSettings& settings) { edit(settings.bars); });
}

void BarFixture::setSecondScreenBar(DisplayBarMode mode) {
    if (screens_->screens().size() < 2) {
        ScreenInfo second = MemoryScreenSource::screen("Second", {1440, 0, 800, 600});
        screens_->setScreens({screens_->screens().front(), second});
    }
    // Read after the screen was added. Index 1 is used unchecked, so the controller must already
    // have taken in the new screen.
    const std::vector<ConnectedDisplay> displays = controller_->state().displays();
    editBars([&](BarSettings& bars) {
        bars.updateDisplay(displays[1], displays, [mode](DisplayBar& bar) { bar.mode = mode; });
    });
    settle();
}

std::vector<Uuid> BarFixture::showRows(int count, bool hideWithDock) {
    std::vector<Uuid> ids;
    editBars([&](BarSettings& bars) {
        bars.showRows = true;
        // Counts from 1 because the settings are expected to hold one row already: a count of 2
        // adds one.
        for (int i = 1; i < count; ++i) bars.addRow(std::nullopt);
        for (const BarRow& row : bars.rows()) {
            ids.push_back(row.id);
            bars.update(row.id, [&](BarRow& edited) { edited.hideWithDock = hideWithDock; });
        }
    });
    return ids;
}

void BarFixture::settle() {
    // Several rounds, as handling one event may queue another. Deferred deletes are sent
    // explicitly because processEvents() alone does not run them outside an event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QRect BarFixture::frameOf(const Uuid& id) {
    BarPanel* panel = controller_->panel(id);
    return panel ? panel->geometry() : QRect();
}

bool BarFixture::shown(const Uuid& id) {
    BarPanel* panel = controller_->panel(id);
    return panel && panel->isVisible();
}

}  // namespace quorvel::test
