/*
 * Gives each guide test a clean start. SetUp prepares the process environment, makes a temporary
 * folder, clears the user defaults and makes a fresh workspace, in that order. makeModel then
 * builds a model with in-memory preferences and backups under that folder, so it works only
 * between SetUp and TearDown. The settings helpers open the defaults anew on each call.
 */
#include "tests/guide/GuideTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <cstdlib>
#include <filesystem>

#include "app/model/UserDefaults.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/Quorveler.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetsTestEnvironment.h"

namespace quorvel::test {

namespace {

QSettings userDefaults() {
    // QSettings cannot be copied, so the call's result is returned directly, which builds it in
    // the caller.
    return UserDefaults::open();
}

}  // namespace

void ensureGuideEnvironment() {
    ensureWidgetsTestEnvironment();
}

void GuideFixture::SetUp() {
    ensureGuideEnvironment();
    temp_ = std::make_unique<QTemporaryDir>(QString::fromStdString(testRoot().string()) +
                                            QStringLiteral("/case-XXXXXX"));
    clearDefaults();
    workspace_ = std::make_unique<MemoryWorkspace>();
}

void GuideFixture::TearDown() {
    workspace_.reset();
    temp_.reset();
}

std::unique_ptr<AppModel> GuideFixture::makeModel() {
    auto locator = std::make_shared<NoFiles>();
    AppModel::Services services;
    services.locator = locator;
    services.switcher = std::make_shared<Quorveler>(
        std::make_shared<MemoryDockPreferences>(),
        BackupShelf(std::filesystem::path(temp_->path().toStdString()) / "Backups"), locator);
    return std::make_unique<AppModel>(std::move(services), completedPorts());
}

AppSettings GuideFixture::storedSettings() {
    return AppSettings::load(userDefaults());
}

bool GuideFixture::hasStoredSettings() {
    return userDefaults().contains(QString::fromLatin1(AppSettings::defaultsKey));
}

}  // namespace quorvel::test
