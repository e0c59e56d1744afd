/*
 * Lets a test run the real updater against a local HTTPS server and real files, with only the
 * user's side and the relaunch replaced by recorders. A test usually builds releases with
 * release(), puts them in the feed with publish(), starts a check through updater() and waits with
 * waitFor() for a call to reach the driver. It then compares the installed file, the leftovers
 * beside it and the relaunch list. Everything is asynchronous, so results may be read only after
 * such a wait.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/HttpClient.h"
#include "platform/QtHttpEngine.h"
#include "tests/menus/TestApplication.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/update-banner/MemoryBadgeSink.h"
#include "tests/updater/RecordingUserDriver.h"
#include "tests/updater/ReleaseFeed.h"
#include "update-banner/UpdateBanner.h"
#include "update-banner/UpdateBannerBundle.h"
#include "updater/SoftwareUpdater.h"

namespace quorvel::test {

// A running version 2.0 installed in a temporary folder, a feed server on the loopback, and
// the update layer between them, reporting to a recording driver.
class UpdaterFixture : public ::testing::Test, public WithApplication {
protected:
    UpdaterFixture() {
        // A static initializer runs once per process, so the certificate is trusted a single time
        // however many tests use the fixture.
        static const bool trusted = (LoopbackHttpsServer::trustTestCertificate(), true);
        (void)trusted;
        QDir().mkpath(home.filePath(QStringLiteral("bin")));
        writeInstalled("old program");
        settings = std::make_unique<QSettings>(home.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        configuration.feedURL = server.url("/feed");
        configuration.publicKey = ReleaseFeed::publicKey();
        configuration.installedExecutable = installedPath();
        // Records the path instead of starting a program.
        configuration.relaunch = [this](const QString& executable) { relaunched << executable; };
    }

    // Built at the first call, so a test can still change configuration or settings before it.
    // Later calls return the same updater.
    SoftwareUpdater& updater() {
        if (!updater_)
            updater_ =
                std::make_unique<SoftwareUpdater>(QStringLiteral("Quorvel"), QStringLiteral("2.0"),
                                                  driver, configuration, network, *settings);
        return *updater_;
    }

    QString installedPath() const { return home.filePath(QStringLiteral("bin/quorvel")); }
    void writeInstalled(const QByteArray& bytes) {
        QFile file(installedPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both read as empty bytes.
    QByteArray installed() const {
        QFile file(installedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What a download left beside the installed program.
    QStringList staged() const {
        // Hidden and system entries are included so that a staging file with a dotted name isn't
        // overlooked.
        QStringList left = QDir(home.filePath(QStringLiteral("bin")))
                               .entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeOne(QStringLiteral("quorvel"));
        return left;
    }

    // Serves a feed of these releases, with each download at its path.
    void publish(const QList<ReleaseFeed::Release>& releases) {
        server.answer("/feed", {200, {}, ReleaseFeed::document(releases)});
    }
    // The download is served from this moment, but the feed names it only once the result is
    // passed to publish().
    ReleaseFeed::Release release(const QString& version,
                                 const QByteArray& payload = "new program") {
        server.answer("/download/" + version.toLatin1(), {200, {}, payload});
        return {version, QString(), QStringLiteral("<ul><li>Faster</li></ul>"),
                server.url("/download/" + version.toLatin1()).toString(), payload};
    }

    // True at once if the call was recorded earlier, since the driver's list keeps growing; clear
    // it before waiting for a second call of the same name.
    bool waitFor(const QString& call, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return driver.calls.contains(call); }, timeoutMs);
    }

    QTemporaryDir home;
    LoopbackHttpsServer server;
    HttpClient network{QtHttpEngine::source()};
    std::unique_ptr<QSettings> settings;
    UpdaterConfiguration configuration;
    RecordingUserDriver driver;
    // The banner the application would show, over a badge in memory.
    MemoryBadgeSink badge;
    // Holds on to badge, which therefore has to be declared before it.
    UpdateBanner banner{badge, UpdateBannerBundle::localization()};
    QStringList relaunched;

private:
    // Declared last and so destroyed first, while the driver, network and settings handed to it
    // still exist.
    std::unique_ptr<SoftwareUpdater> updater_;
};

}  // namespace quorvel::test
