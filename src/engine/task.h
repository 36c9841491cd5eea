// task.h - timed sequences as C++20 coroutines.
//
// A sequence is a function returning Task that uses these awaitables:
//   co_await wait(s);          // s seconds of game time (stands still while time scale is 0)
//   co_await waitRealtime(s);  // s seconds of wall-clock time
//   co_await nextFrame();      // the next frame's sequence phase
//   co_await other();          // another sequence (a Task), run to its end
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
//
// Awaiting a sequence:
//   - `co_await task` starts the awaited sequence at once, inside the awaiting one's step, and
//     runs it up to its first wait, as starting does. The awaiter resumes the moment the
//     awaited one ends, in the same step (same frame: no frame is lost at either end). An
//     awaited sequence that never waits runs through inside the co_await.
//   - The awaited sequence belongs to the awaiting one, so to the same owner: the awaiting
//     frame holds it, and freeing the awaiter (its owner deactivated or destroyed) frees the
//     whole chain, innermost first. Nothing in the chain is resumed after that.
//   - Once its owner has gone (for instance a step deactivated its own object), an awaited
//     sequence that ends does not hand back to its awaiter, and a co_await of another sequence
//     does not start it: the chain just stops at that point and is freed.
//   - Waits chain across awaits as within one sequence: a wait right after an awaited
//     sequence's last wait (on the same clock) begins when that one was due.
//   - Awaits nest to any depth; an empty Task awaited is a no-op. The awaited sequence's code
//     may come from anywhere (a free function too): what it touches must outlive the owner's
//     sequences, so take parameters by value.
#pragma once
#include <exception>
#include <utility>

#include "engine/coroutine.h"

// Handing over from one sequence to the next is a tail call (symmetric transfer) where the
// target has them; WebAssembly without its tail-call feature resumes the next sequence by a
// plain call instead, so the stack grows by a frame a hand-over until the chain next waits.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define OFFROAD_SYMMETRIC_TRANSFER 0
#else
#define OFFROAD_SYMMETRIC_TRANSFER 1
#endif

namespace eng {

enum class WaitKind { None, GameTime, RealTime, Frame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
};

class Task {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct promise_type {
    WaitRequest pending;  // set by an awaitable just before the coroutine suspends
    Handle awaiter;       // the sequence awaiting this one (none for the one the engine runs)
    Handle awaited;       // the sequence this one awaits, while it does
    promise_type* root = this;  // the chain's outermost sequence, which the engine runs
    bool cancelled = false;     // on the root: the owner has gone, stop the chain

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    // Hands back to the awaiter, unless the chain was cancelled meanwhile.
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
#if OFFROAD_SYMMETRIC_TRANSFER
      co::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.awaiter && !p.root->cancelled) return p.awaiter;
        return co::noop_coroutine();
      }
#else
      // The awaiter may free this frame: nothing of it is touched after the resume.
      void await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.awaiter && !p.root->cancelled) p.awaiter.resume();
      }
#endif
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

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

  // The innermost sequence of the chain `root` runs: the one whose wait is pending.
  static Handle innermost(Handle root) {
    Handle h = root;
    while (h.promise().awaited) h = h.promise().awaited;
    return h;
  }

 private:
  friend struct TaskAwaiter;
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// `co_await task`: the awaiting frame keeps the awaited Task in this awaiter, so freeing the
// awaiter frees it.
struct TaskAwaiter {
  Task task;
  Task::Handle outer;
  bool await_ready() const noexcept { return !task.valid(); }
#if OFFROAD_SYMMETRIC_TRANSFER
  co::coroutine_handle<> await_suspend(Task::Handle h) noexcept {
    if (!hookUp(h)) return co::noop_coroutine();
    return task.handle_;
  }
#else
  // The awaited sequence may end and its awaiter go on within the resume, freeing this
  // awaiter: nothing of it is touched after.
  void await_suspend(Task::Handle h) noexcept {
    if (!hookUp(h)) return;
    Task::Handle inner = task.handle_;
    inner.resume();
  }
#endif
  // Links the awaited sequence into `h`'s chain; false when the chain was cancelled.
  bool hookUp(Task::Handle h) noexcept {
    Task::promise_type& o = h.promise();
    if (o.root->cancelled) return false;
    outer = h;
    Task::promise_type& inner = task.handle_.promise();
    inner.awaiter = h;
    inner.root = o.root;
    o.awaited = task.handle_;
    return true;
  }
  void await_resume() noexcept {
    if (outer) outer.promise().awaited = {};
  }
};
inline TaskAwaiter operator co_await(Task&& t) noexcept { return TaskAwaiter{std::move(t), {}}; }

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
