/*
 * Sets up and takes down a widget test: SetUp() loads the model before a window is shown, and
 * TearDown() destroys the owned windows before the base fixture's teardown.
 */
#include "tests/windows/WindowsTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace quorvel::test {

QApplication& windowsTestApplication() {
    ensureWidgetsTestEnvironment();
    return *qApp;
}

void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions pending, so they are sent explicitly; the
        // rounds repeat because handling one event can post another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void WindowsFixture::SetUp() {
    AppFixture::SetUp();
    makeModel();
    model_->load();
}

QMainWindow* WindowsFixture::showInWindow(QWidget* content) {
    auto* window = own(new QMainWindow);
    window->setCentralWidget(content);
    window->resize(980, 640);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
    return window;
}

void WindowsFixture::TearDown() {
    // Hiding comes first so that the resulting events are handled while the widgets still exist.
    for (auto& widget : widgets_) widget->hide();
    settle();
    widgets_.clear();
    settle();
    AppFixture::TearDown();
}

}  // namespace quorvel::test
