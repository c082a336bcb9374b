#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/scene/coroutine.h"

namespace engine {

using RoutineId = uint64_t;
struct RoutineRecord;

// What a timed routine may wait for.
struct WaitForSeconds {  // scaled game time: stands still while the time scale is 0
  float seconds;
};
struct WaitForRealSeconds {  // real time, ignores the time scale
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// A timed routine: a coroutine started with Component::StartRoutine. It may co_await the
// waits above or another Routine (which then runs to its end before this one goes on).
class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  struct promise_type {
    RoutineRecord* record = nullptr;
    co::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(Handle finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
      RoutineRecord* record;
      bool await_ready() const noexcept { return false; }
      void await_suspend(co::coroutine_handle<> h) noexcept;
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForRealSeconds w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);

    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine&& child);
  };

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_ = {};
};

struct Routine::promise_type::ChildAwaiter {
  Routine child;
  RoutineRecord* record;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  co::coroutine_handle<> await_suspend(co::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{std::move(child), record};
}

}  // namespace engine
