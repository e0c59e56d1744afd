#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "core/dock/DockLayout.h"
#include "core/dock/FileLocator.h"
#include "tests/support/AppFixture.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/WidgetsTestEnvironment.h"

namespace quorvel::test {

// The application object and the process's folders (all inside one temporary folder), made once
// before any widget or model.
QApplication& windowsTestApplication();

// Runs the event loop until queued refreshes and deferred deletions are done.
void settle();

// The shared fixture with the model made and loaded, and top-level widgets that go before it.
class WindowsFixture : public AppFixture {
public:
    WindowsFixture() : AppFixture(TestApplication::widgets) { ensureWidgetsTestEnvironment(); }
    void SetUp() override;
    void TearDown() override;

    // Keeps a top-level widget until the end of the case; it goes before the model.
    template <typename Widget>
    Widget* own(Widget* widget) {
        widgets_.emplace_back(widget);
        return widget;
    }

    // `content` in a window of the profiles window's size, shown, active and settled.
    QMainWindow* showInWindow(QWidget* content);

    std::vector<std::unique_ptr<QWidget>> widgets_;
};

}  // namespace quorvel::test
