#pragma once

#include <QApplication>

namespace quorvel::test {

// One application object for the program's widget tests, made on first use, with the loopback
// server's certificate trusted.
QApplication& viewTestApplication();

// Base of fixtures whose members need the application object.
struct WithViewApplication {
    WithViewApplication() { viewTestApplication(); }
};

}  // namespace quorvel::test
