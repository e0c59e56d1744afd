#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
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

// Every location of the process points into one temporary folder, set before anything reads
// them, and the application object exists. Made once per test program.
QApplication& shellApplication();
std::filesystem::path shellTestRoot();

// The shared fixture with the model made at once.
class ModelFixture : public AppFixture {
protected:
    ModelFixture() : AppFixture(TestApplication::widgets) { ensureWidgetsTestEnvironment(); }
    void SetUp() override {
        AppFixture::SetUp();
        makeModel();
    }
};

// The first widget below `root` (or `root` itself) with that accessible name.
template <typename Widget = QWidget>
Widget* findNamed(QWidget* root, const QString& name) {
    if (auto* self = qobject_cast<Widget*>(root); self && root->accessibleName() == name) {
        return self;
    }
    for (Widget* widget : root->findChildren<Widget*>()) {
        if (widget->accessibleName() == name) return widget;
    }
    return nullptr;
}

// Whether the widget would be seen: it and every ancestor up to `root` are not hidden.
bool shownWithin(const QWidget* widget, const QWidget* root);

}  // namespace quorvel::test
