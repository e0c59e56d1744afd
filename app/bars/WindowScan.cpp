/*
 * Sorts one scan of the screen's windows into a flag for the Dock and a list of bounds, dropping
 * entries that fit neither.
 */
#include "app/bars/WindowScan.h"

#include <QCoreApplication>

namespace quorvel {

WindowScan scanWindows(const WindowScanner& scanner, qint64 ownPid) {
    WindowScan result;
    // Any negative id, not just the default -1, stands for this process.
    if (ownPid < 0) ownPid = QCoreApplication::applicationPid();
    const std::optional<std::vector<ScannedWindow>> windows = scanner.scan();
    if (!windows) return result;
    for (const ScannedWindow& window : *windows) {
        if (window.ownedByDock && window.kind == ScannedWindow::Kind::dock) {
            result.dockWindowOnScreen = true;
            continue;
        }
        if (window.kind != ScannedWindow::Kind::normal) continue;
        if (window.ownedByDock || (window.pid && *window.pid == ownPid)) continue;
        const Rect& bounds = window.bounds;
        // The negated form would also drop a NaN, for which `<= 0` is false.
        if (!(bounds.width > 0) || !(bounds.height > 0)) continue;
        result.windowBounds.push_back(bounds);
    }
    return result;
}

}  // namespace quorvel
