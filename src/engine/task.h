// task.h - timed sequences as C++20 coroutines.
//
// A sequence is a function returning Task that uses these awaitables:
//   co_await wait(s);          // s seconds of game time (stands still while time scale is 0)
//   co_await waitRealtime(s);  // s seconds of wall-clock time
//   co_await nextFrame();      // the next frame's sequence phase
//
// Contract:
//   - A Task does nothing until a behaviour starts it (Component::start). Starting runs it at
//     once up to its first wait, inside the call.
//   - The behaviour's engine owns it from then on. It ends when its steps are done, or when its
//     owner's object is deactivated or destroyed; its frame is freed then and never resumed.
//   - A wait resumes at the sequence phase of the first later frame at which the elapsed time
//     since the wait began is at least s; every wait takes at least one frame. A wait that
//     directly follows another on the same clock begins when that one was due, so a chain of
//     waits ends at its start plus the sum of their lengths.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, GameTime, RealTime, Frame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
};

class Task {
 public:
  struct promise_type {
    WaitRequest pending;  // set by an awaitable just before the coroutine suspends
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { h.promise().pending = request; }
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) { return {{WaitKind::GameTime, seconds}}; }
inline WaitAwaiter waitRealtime(double seconds) { return {{WaitKind::RealTime, seconds}}; }
inline WaitAwaiter nextFrame() { return {{WaitKind::Frame, 0.0}}; }

}  // namespace eng
