// Quorvel: keeps several set-ups of the Dock and switches between them from the tray.
#include "app/guide/GuideWindows.h"
#include "app/wiring/ProfilesWindows.h"
#include "app/wiring/QuorvelApp.h"

int main(int argc, char** argv) {
    quorvel::installGuideWindows();
    quorvel::installProfilesWindows();
    return quorvel::QuorvelApp::main(argc, argv);
}
