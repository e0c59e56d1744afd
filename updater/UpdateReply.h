#pragma once

#include <functional>
#include <memory>

namespace quorvel {

// A reply the update layer waits for, answered at most once: later calls, and calls after the
// session that asked has ended, do nothing. Copies share the one answer.
template <typename Answer>
class UpdateReply {
public:
    UpdateReply() = default;
    explicit UpdateReply(std::function<void(Answer)> receiver)
        : state_(std::make_shared<State>(State{std::move(receiver), false})) {}

    void operator()(Answer answer) const {
        if (!state_ || state_->answered || !state_->receiver) return;
        state_->answered = true;
        auto receiver = std::move(state_->receiver);
        receiver(answer);
    }
    bool isAnswered() const { return !state_ || state_->answered; }
    explicit operator bool() const { return state_ && state_->receiver && !state_->answered; }

private:
    struct State {
        std::function<void(Answer)> receiver;
        bool answered;
    };
    std::shared_ptr<State> state_;
};

// An acknowledgement or a cancellation: a reply without a value.
class UpdateSignal {
public:
    UpdateSignal() = default;
    explicit UpdateSignal(std::function<void()> receiver)
        : reply_([r = std::move(receiver)](bool) { r(); }) {}
    void operator()() const { reply_(true); }
    explicit operator bool() const { return static_cast<bool>(reply_); }

private:
    UpdateReply<bool> reply_;
};

}  // namespace quorvel
