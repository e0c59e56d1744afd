/*
 * Gives each test an UpdateBanner wired to an in-memory badge, plus real Qt windows for its bar to
 * sit in. The constructor sets the application's name and version before it builds the banner; a
 * test then opens windows and makes offers, and the destructor takes the banner down before the
 * windows. Layout and other posted work run in the event loop, so tests call settle() between an
 * action and a look at the widgets.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "tests/menus/TestApplication.h"
#include "tests/update-banner/MemoryBadgeSink.h"
#include "update-banner/UpdateBanner.h"
#include "update-banner/UpdateBannerBundle.h"
#include "update-banner/UpdateBannerHost.h"
#include "update-banner/UpdateBannerView.h"

namespace quorvel::test {

// A banner with an in-memory badge, and windows that go when the test ends.
class BannerFixture : public ::testing::Test, public WithApplication {
protected:
    BannerFixture() {
        QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        banner = std::make_unique<UpdateBanner>(badge, UpdateBannerBundle::localization());
    }
    ~BannerFixture() override {
        // The banner goes first, while the windows its bar may sit in still exist.
        banner.reset();
        windows.clear();
        QApplication::processEvents();
    }

    // A titled window (or a frameless one) shown and made active.
    QWidget* window(int width = 800, int height = 600, bool frameless = false) {
        auto made = std::make_unique<QMainWindow>();
        if (frameless) made->setWindowFlag(Qt::FramelessWindowHint);
        made->setCentralWidget(new QWidget);
        made->resize(width, height);
        made->show();
        QWidget* raw = made.get();
        windows.push_back(std::move(made));
        activate(raw);
        return raw;
    }

    static void activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        settle();
    }

    static void settle() {
        // Handling one event can post another, such as a layout request. Three rounds are a fixed
        // number, not a wait until the queue is idle.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    static QList<UpdateBannerView*> barsOn(QWidget* window) {
        // Searches the whole widget tree by type and object name, so a duplicate bar would be
        // counted, while bar() knows just the host's current one.
        return window->findChildren<UpdateBannerView*>(QStringLiteral("UpdateBanner"));
    }

    UpdateBannerView* bar() const { return banner->host().bar(); }

    static UpdateBanner::Offer offer(const QString& version = QStringLiteral("2.1"),
                                     const QString& notes = QStringLiteral("Faster"),
                                     UpdateBannerStage stage = UpdateBannerStage::notDownloaded) {
        return {
            QStringLiteral("Quorvel"), version, QStringLiteral("2.0"), notes, std::nullopt, stage};
    }

    MemoryBadgeSink badge;
    std::unique_ptr<UpdateBanner> banner;
    // Owns the windows whose raw pointers window() returns. A closed window is merely hidden, so
    // its pointer can be used until this list is cleared.
    std::vector<std::unique_ptr<QWidget>> windows;
};

}  // namespace quorvel::test
