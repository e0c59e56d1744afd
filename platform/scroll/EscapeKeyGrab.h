#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace quorvel {

// A passive grab of the Escape key on the root window of the application's own X connection,
// so a window that never takes focus can still be dismissed with Esc. Only Escape is grabbed
// (with or without Caps Lock and Num Lock), and only between grab() and release(). Does nothing
// outside an X11 session.
class EscapeKeyGrab : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit EscapeKeyGrab(QObject* parent = nullptr);
    ~EscapeKeyGrab() override;

    bool isGrabbed() const { return keycode_ != 0; }
    void grab();
    void release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed();

private:
    unsigned char keycode_ = 0;  // 0 while not grabbed
};

}  // namespace quorvel
