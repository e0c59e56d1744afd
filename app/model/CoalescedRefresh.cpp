#include "app/model/CoalescedRefresh.h"

namespace quorvel {

CoalescedRefresh::CoalescedRefresh(QObject* owner, std::function<void()> refresh)
    : QObject(owner), refresh_(std::move(refresh)) {}

void CoalescedRefresh::request() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &CoalescedRefresh::run, Qt::QueuedConnection);
}

void CoalescedRefresh::run() {
    // Cleared first: a refresh that changes the model again asks for the next one.
    pending_ = false;
    if (refresh_) refresh_();
}

}  // namespace quorvel
