// `after` timers owned by C++.
#include "tavlo/tk/session.h"

namespace tavlo::tk {

Timer::Timer(std::shared_ptr<Session> session, int ms, std::function<void()> fn)
    : session_(std::move(session)) {
    command_ = Command(session_, [fn = std::move(fn)](Args) {
        fn();
        return Obj();
    });
    id_ = session_->call("after", ms, command_.name()).str();
}

// The timer replaced may be the one whose callback runs now: its command lets go of the
// callable, which the running call keeps until it returns.
Timer& Timer::operator=(Timer&& o) noexcept {
    if (this != &o) {
        cancel();
        session_ = std::move(o.session_);
        command_ = std::move(o.command_);
        id_ = std::move(o.id_);
    }
    return *this;
}

Timer::~Timer() { cancel(); }

void Timer::cancel() {
    if (session_ && !id_.empty())
        session_->post([s = session_.get(), id = id_] { s->call("after", "cancel", id); });
    id_.clear();
    command_ = Command();
}

}  // namespace tavlo::tk
