#include "tests/guide/GuideTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <cstdlib>
#include <filesystem>

#include "core/BackupShelf.h"
#include "core/Quorveler.h"

namespace quorvel::test {

namespace {

QTemporaryDir* root = nullptr;

QSettings userDefaults() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
}

}  // namespace

void ensureGuideEnvironment() {
    if (root) return;
    root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorvel-guide-XXXXXX"));
    const std::string base = root->path().toStdString();
    pointHomeInto(base);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    static int argc = 1;
    static char name[] = "guide_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void GuideFixture::SetUp() {
    ensureGuideEnvironment();
    temp_ = std::make_unique<QTemporaryDir>(root->path() + QStringLiteral("/case-XXXXXX"));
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
    return std::make_unique<AppModel>(std::move(services));
}

AppSettings GuideFixture::storedSettings() {
    return AppSettings::load(userDefaults());
}

bool GuideFixture::hasStoredSettings() {
    return userDefaults().contains(QString::fromLatin1(AppSettings::defaultsKey));
}

}  // namespace quorvel::test
