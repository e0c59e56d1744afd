#pragma once

#include <filesystem>

namespace quorvel::test {

// The application object a test program needs: Qt Core only, or widgets (offscreen).
enum class TestApplication { core, widgets };

// Once per program, before anything reads them: every folder of the process points into one
// temporary home (removed when the program ends), the locale is English, and the application
// object exists under the product's organisation and name. Later calls do nothing.
void ensureTestEnvironment(TestApplication kind);
// The temporary home's root; the environment is made first when it is not yet.
std::filesystem::path testRoot();

// Makes the widgets application object. Programs with widgets register it through
// ensureWidgetsTestEnvironment() (tests/support/WidgetsTestEnvironment.h), so that this library
// and the model's tests that use it alone link no widgets; asking for widgets without it is a
// fault.
using ApplicationMaker = void (*)(int& argc, char** argv);
void setWidgetsApplicationMaker(ApplicationMaker maker);

}  // namespace quorvel::test
