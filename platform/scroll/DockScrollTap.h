#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

#include "core/bars/Rect.h"
#include "core/scroll/ScrollTap.h"

class QSocketNotifier;

namespace quorvel {

// The listen-only scroll tap of an X11 session: XInput 2 raw button events 4 to 7 of the master
// pointers, selected on the root window over an X connection of its own and read on the main
// thread. It never grabs anything and selects no key events, so every wheel event still reaches
// the window under the pointer. One notch gives one sample of one line.
//
// Raw events carry neither the pointer's place nor the modifiers, so each notch asks the server
// for both; the place goes through `toGlobal` (root pixels to points, origin at the top-left of
// the primary screen), the time comes from `uptime` (monotonic seconds).
class DockScrollTap : public QObject, public ScrollTap {
    Q_OBJECT

public:
    using ToGlobal = std::function<Point(double rootX, double rootY)>;
    using Uptime = std::function<double()>;

    // `display` empty: the DISPLAY of the environment.
    DockScrollTap(ToGlobal toGlobal, Uptime uptime, QByteArray display = {},
                  QObject* parent = nullptr);
    ~DockScrollTap() override;

    // Whether the tap can be installed on `display`: a connection opens and the server speaks
    // XInput 2.1 or later.
    static bool canInstall(const QByteArray& display = {});

    bool isRunning() const override;
    // Idempotent: a running tap keeps its first handler.
    bool start(Handler handler) override;
    void stop() override;

private:
    struct Connection;
    void readEvents();
    void deliver(unsigned button);

    ToGlobal toGlobal_;
    Uptime uptime_;
    QByteArray display_;
    std::unique_ptr<Connection> x_;
    QSocketNotifier* notifier_ = nullptr;
    Handler handler_;
};

}  // namespace quorvel
