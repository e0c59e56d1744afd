#pragma once

#include <QProcess>

namespace quorvel::test {

// openbox on the test's X server, for the cases with a window manager as on a desktop; ended
// with the object, which waits for it to let go of the root.
class WindowManager {
public:
    ~WindowManager();
    // Starts it and waits until it manages the windows mapped from then on; false when it did not
    // start or never got there.
    bool start();

private:
    QProcess process_;
};

}  // namespace quorvel::test
