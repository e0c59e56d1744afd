// Quorvel: keeps several set-ups of the Dock and switches between them from the tray.
#include "app/guide/GuideWindows.h"
#include "app/shell/QuorvelApp.h"
#include "app/windows/ProfilesWindows.h"

int main(int argc, char** argv) {
    quorvel::installGuideWindows();
    quorvel::installProfilesWindows();
    return quorvel::QuorvelApp::main(argc, argv);
}
