#pragma once

#include <QObject>
#include <functional>

namespace quorvel {

// Runs a view's refresh once, from the event loop, however many changes asked for it. A view
// never rebuilds inside the click, drag or menu handler that changed the model, so no widget is
// deleted while one of its own handlers is still on the stack.
class CoalescedRefresh : public QObject {
    Q_OBJECT

public:
    CoalescedRefresh(QObject* owner, std::function<void()> refresh);

    // Asks for one refresh; repeated requests before it runs are one.
    void request();
    bool pending() const { return pending_; }

private:
    void run();

    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace quorvel
