/*
 * Makes help values from an address, opened by the desktop with no shortcut and hence no F1, or
 * from a caller's own action.
 */
#include "menus/MenuHelp.h"

#include <QDesktopServices>

namespace quorvel {

MenuHelp MenuHelp::page(const QUrl& url, const QString& appName) {
    return MenuHelp{appName, std::nullopt, [url] { QDesktopServices::openUrl(url); }};
}

MenuHelp MenuHelp::withAction(const QString& appName, std::optional<QKeySequence> shortcut,
                              std::function<void()> action) {
    return MenuHelp{appName, std::move(shortcut), std::move(action)};
}

}  // namespace quorvel
