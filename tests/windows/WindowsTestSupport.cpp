#include "tests/windows/WindowsTestSupport.h"

#include <QCoreApplication>
#include <QEvent>

namespace quorvel::test {

QApplication& windowsTestApplication() {
    ensureTestEnvironment(TestApplication::widgets);
    return *qApp;
}

void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void WindowsFixture::SetUp() {
    AppFixture::SetUp();
    makeModel();
    model_->load();
}

void WindowsFixture::TearDown() {
    for (auto& widget : widgets_) widget->hide();
    settle();
    widgets_.clear();
    settle();
    AppFixture::TearDown();
}

}  // namespace quorvel::test
