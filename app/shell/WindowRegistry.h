#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QMainWindow;
class QWidget;

namespace quorvel {

// What the window opener builds for one window identifier.
struct WindowSpec {
    QString title;             // shown as it is
    QSize contentSize;         // the content's size when the window is first made
    bool resizable = false;    // else the window keeps its size
    QSize minimumContentSize;  // none when empty
    // Makes the content; the window takes ownership. Runs once per window, on its first open.
    std::function<QWidget*()> makeContent;
};

// The content of each application window, by identifier. The windows of later parts of the
// application register themselves here before their first open; until then a window shows a
// placeholder. An identifier that is not registered gets the profiles window's ("main").
class WindowRegistry {
public:
    // Runs with each window the opener makes, once its content is in (to add menus, say).
    using WindowHook = std::function<void(QMainWindow& window, const QString& id)>;

    static constexpr const char* mainWindow = "main";

    // The defaults: "welcome", "help", "settings" and "main".
    WindowRegistry();

    // Replaces what the identifier had.
    void registerWindow(const QString& id, WindowSpec spec);
    bool isRegistered(const QString& id) const { return specs_.contains(id); }
    // The identifier's own spec, else that of "main".
    const WindowSpec& spec(const QString& id) const;

    void addWindowHook(WindowHook hook) { hooks_.push_back(std::move(hook)); }
    const std::vector<WindowHook>& hooks() const { return hooks_; }

    // Content that stands for a window whose own content is not built yet.
    static QWidget* placeholder();

private:
    QHash<QString, WindowSpec> specs_;
    std::vector<WindowHook> hooks_;
};

}  // namespace quorvel
