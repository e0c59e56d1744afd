/*
 * Builds the widget tests' one QApplication on the first call and leaves it alive; argc and argv
 * are static because QApplication keeps referring to them.
 */
#include "tests/more-apps/ViewTestApplication.h"

#include "tests/more-apps/TestHttpsServer.h"

namespace quorvel::test {

QApplication& viewTestApplication() {
    static int argc = 1;
    static char name[] = "more_apps_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        TestHttpsServer::trustTestCertificate();
        return made;
    }();
    return *app;
}

}  // namespace quorvel::test
