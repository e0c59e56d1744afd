/*
 * Registers the QApplication maker first, because ensureTestEnvironment() ends the program when
 * widgets are asked for without one.
 */
#include "tests/support/WidgetsTestEnvironment.h"

#include <QApplication>

namespace quorvel::test {

void ensureWidgetsTestEnvironment() {
    setWidgetsApplicationMaker([](int& argc, char** argv) {
        new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    });
    ensureTestEnvironment(TestApplication::widgets);
}

}  // namespace quorvel::test
