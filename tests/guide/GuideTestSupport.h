#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "app/model/AppModel.h"
#include "app/model/AppSettings.h"
#include "platform/fake/MemoryDockPreferences.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/support/AppTestSupport.h"

namespace quorvel::test {

// Every folder of the process points into one temporary folder, set before the application
// object exists; the locale is English; the widgets run offscreen.
void ensureGuideEnvironment();

// Finds nothing missing and no applications.
class NoFiles final : public FileLocator {
public:
    bool fileExists(const Url&) const override { return true; }
    std::optional<Url> appURL(const std::string&) const override { return std::nullopt; }
};

// A model over memory preferences and a temporary backups folder, with empty user defaults at
// the start of each test; a fake workspace that records the links it is asked to open.
class GuideFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A model that reads the settings stored now, as a fresh launch does.
    std::unique_ptr<AppModel> makeModel();
    // The settings the next launch would read.
    static AppSettings storedSettings();
    static bool hasStoredSettings();

    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<MemoryWorkspace> workspace_;
};

}  // namespace quorvel::test
