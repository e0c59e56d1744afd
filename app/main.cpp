// Quorvel: keeps several set-ups of the Dock and switches between them from the tray.
#include "app/wiring/QuorvelApp.h"

int main(int argc, char** argv) {
    return quorvel::QuorvelApp::main(argc, argv);
}
