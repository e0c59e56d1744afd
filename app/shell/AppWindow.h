#pragma once

#include <QMainWindow>
#include <QTimer>

#include "app/shell/WindowRegistry.h"

namespace quorvel {

// One application window, made by the window opener on its first request and kept for the
// rest of the run: closing only hides it. It remembers its frame in the settings under
// "Quorvel." followed by its identifier.
class AppWindow : public QMainWindow {
    Q_OBJECT

public:
    // Builds the content from `spec`, runs the hooks, sizes the content to the declared size and
    // centres the window on the primary screen; a frame remembered from an earlier run then
    // takes the place of the centred one.
    AppWindow(const QString& id, const WindowSpec& spec,
              const std::vector<WindowRegistry::WindowHook>& hooks = {});

    const QString& identifier() const { return id_; }
    QWidget* content() const { return centralWidget(); }

    // The settings key of the window's frame.
    static QString frameKey(const QString& id);
    // Stores the present frame at once.
    void saveFrame();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sizeContent(QSize size, bool resizable);
    void centre();
    bool restoreFrame();

    QString id_;
    QTimer saveLater_;
    bool tracking_ = false;  // frames are stored only once the window is built
};

}  // namespace quorvel
