#pragma once

#include <QApplication>

namespace quorvel::test {

// One application object for every widget test of the program; made on first use.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "menus_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Base of widget fixtures: the application object exists before any member widget is made.
struct WithApplication {
    WithApplication() { testApplication(); }
};

}  // namespace quorvel::test
