/*
 * Gives the shell tests one application object and the temporary root, making sure the test
 * environment exists before either is handed out.
 */
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {

QApplication& shellApplication() {
    ensureWidgetsTestEnvironment();
    return *qApp;
}

std::filesystem::path shellTestRoot() {
    shellApplication();
    return testRoot();
}

// Climbs from the widget through its parents and stops at `root`, which is itself checked too. If
// `root` is never met, the climb ends at the top-level widget and the answer rests on that whole
// chain. Because it reads the hidden flags and not isVisible(), it also works for a window that
// was never shown.
bool shownWithin(const QWidget* widget, const QWidget* root) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (at->isHidden()) return false;
        if (at == root) return true;
    }
    return true;
}

}  // namespace quorvel::test
