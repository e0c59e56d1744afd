#pragma once

#include <QKeySequence>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace quorvel {

// The help item of the Help menu: titled after the application ("Quorvel Help" in English),
// with an optional key equivalent, running an action on the main thread.
struct MenuHelp {
    // Put into the title as it is, never translated.
    QString appName;
    // Without one the item has no key equivalent.
    std::optional<QKeySequence> shortcut;
    std::function<void()> action;

    // Opens the address in its default application (a web page in the browser, a file in its
    // viewer); whether that worked is not looked at.
    static MenuHelp page(const QUrl& url, const QString& appName);

    static MenuHelp withAction(const QString& appName, std::optional<QKeySequence> shortcut,
                               std::function<void()> action);
};

}  // namespace quorvel
