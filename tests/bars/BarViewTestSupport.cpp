/*
 * Builds what the bar view tests stand on: a launcher over in-memory services, rows and display
 * bars in the model's settings, and layouts and tiles to fill them. The helpers that edit settings
 * return the id of the row or bar they touched, which a test hands to the view it builds. Views do
 * part of their work from the event loop, so settle() has to run before a test checks that work.
 */
#include "tests/bars/BarViewTestSupport.h"

#include <QCoreApplication>
#include <QEvent>

namespace quorvel::test {

void BarViewFixture::SetUp() {
    ModelFixture::SetUp();
    // The base class comes first because the launcher takes its model. The workspace is handed
    // over as a function that captures the fixture, so the launcher must not outlive it.
    launcher_ = std::make_unique<BarLauncher>(
        BarLauncher::Services{model(), [this] { return &workspace_; }, windows_, [] {}});
}

void BarViewFixture::TearDown() {
    // Queued refreshes and deletes run while the launcher and the model still exist; the launcher
    // then goes before the model.
    settle();
    launcher_.reset();
    ModelFixture::TearDown();
}

Uuid BarViewFixture::showRow(const std::function<void(BarRow&)>& edit) {
    Uuid id;
    model().editSettings([&](AppSettings& settings) {
        settings.bars.showRows = true;
        id = settings.bars.rows().front().id;
        if (edit) settings.bars.update(id, edit);
    });
    return id;
}

Uuid BarViewFixture::addDisplayBar(const std::function<void(DisplayBar&)>& edit) {
    ConnectedDisplay display;
    display.key = "key-2";
    display.name = "Second";
    display.fallbackKey = "fallback-2";
    Uuid id;
    model().editSettings([&](AppSettings& settings) {
        settings.bars.updateDisplay(display, {display}, edit);
        id = settings.bars.displayBar(display, {display})->id;
    });
    return id;
}

DockLayout BarViewFixture::layoutWith(int apps, const std::vector<PlistValue>& others) {
    std::vector<PlistValue> tiles;
    for (int i = 0; i < apps; ++i) {
        // 0 gives "A" and 2 gives "C"; past 26 apps the labels are no longer letters.
        const std::string label(1, static_cast<char>('A' + i));
        tiles.push_back(appTile(label));
    }
    return DockLayout::make(tiles, others, 48.0);
}

PlistValue BarViewFixture::link(const std::string& label, const std::string& url) {
    return PlistValue::dictionary(
        {{"tile-type", PlistValue::string("url-tile")},
         {"tile-data", PlistValue::dictionary(
                           {{"label", PlistValue::string(label)},
                            {"url", PlistValue::dictionary(
                                        {{"_CFURLString", PlistValue::string(url)},
                                         {"_CFURLStringType", PlistValue::integer(15)}})}})}});
}

PlistValue BarViewFixture::folder(const std::string& label, const std::string& path) {
    return DockTile::folder(label, path, 1, 0, 1);
}

void BarViewFixture::settle() {
    // processEvents() alone leaves deferred deletes waiting when no event loop runs, so they are
    // sent by hand. Handling events can queue further deletes, hence more than one round.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace quorvel::test
