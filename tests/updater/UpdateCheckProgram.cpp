// A program that checks for updates as the application does, and nothing else: a release of it
// installed by an update shows that the installed file alone can check for the next one.
// Arguments: the feed's address, the public key, a settings file and the running version.
// Prints what the check found ("found <version>", "notFound" or "error <message>").
#include <QCoreApplication>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "platform/HttpClient.h"
#include "platform/QtHttpEngine.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/updater/RecordingUserDriver.h"
#include "updater/SoftwareUpdater.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) return 2;
    test::LoopbackHttpsServer::trustTestCertificate();
    UpdaterConfiguration configuration;
    configuration.feedURL = QUrl(arguments[1]);
    configuration.publicKey = arguments[2].toLatin1();
    configuration.installedExecutable = QCoreApplication::applicationFilePath();
    QSettings settings(arguments[3], QSettings::IniFormat);
    test::RecordingUserDriver driver;
    HttpClient network(QtHttpEngine::source());
    SoftwareUpdater updater(QStringLiteral("Quorvel"), arguments[4], driver, configuration, network,
                            settings);
    updater.checkForUpdates();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QStringList ends{QStringLiteral("found"), QStringLiteral("notFound"),
                               QStringLiteral("error")};
        if (driver.calls.isEmpty() || !ends.contains(driver.calls.last())) return;
        QString said = driver.calls.last();
        if (driver.item) said += QLatin1Char(' ') + driver.item->version;
        if (driver.error) said += QLatin1Char(' ') + driver.error->logText();
        std::printf("%s\n", qPrintable(said));
        QCoreApplication::quit();
    });
    poll.start(10);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    return application.exec();
}
