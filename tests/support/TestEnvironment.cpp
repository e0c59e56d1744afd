#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLocale>
#include <memory>

#include "tests/support/TempHome.h"

namespace quorvel::test {

namespace {
std::unique_ptr<TempHome> home;
ApplicationMaker widgetsApplication = nullptr;
}  // namespace

void setWidgetsApplicationMaker(ApplicationMaker maker) {
    widgetsApplication = maker;
}

void ensureTestEnvironment(TestApplication kind) {
    if (home) return;
    // The temporary folder too: the single instance's lock and the backups' fallback folder go
    // there, also for the programs the tests start.
    home = std::make_unique<TempHome>(std::vector<std::pair<std::string, std::string>>{
        {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}});
    std::filesystem::permissions(*home / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    static int argc = 1;
    static char name[] = "quorvel_tests";
    static char* argv[] = {name, nullptr};
    if (kind == TestApplication::widgets) {
        if (!widgetsApplication) {
            qFatal("A widgets test program calls ensureWidgetsTestEnvironment() first");
        }
        // Offscreen unless the program asks for a display of its own.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            home->environment().set("QT_QPA_PLATFORM", "offscreen");
        }
        widgetsApplication(argc, argv);
    } else {
        new QCoreApplication(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
}

std::filesystem::path testRoot() {
    ensureTestEnvironment(TestApplication::core);
    return home->path();
}

}  // namespace quorvel::test
