/*
 * Implements timed routines as coroutines and the scheduler that resumes them. A co_await on a
 * wait writes its kind and deadline into the routine's record, stores the suspended coroutine as
 * current and returns to the scheduler. Step later resumes current once Ready says the wait is
 * over. Awaited child routines share the parent's record, so one record stands for a whole chain
 * of calls. Finished records are only marked, and Compact frees them when stepping_ is back to 0.
 */
#include "platform/scene/routine.h"

#include <exception>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/debug_check.h"
#include "platform/base/debug_log.h"
#include "platform/scene/routine_scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// A child that ends hands control straight to the parent that awaited it and makes the parent
// current again. Without a continuation this is the outermost routine, so the record is marked
// finished and control returns to Resume. The frame stays suspended until its Routine is
// destroyed.
co::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& p = finished.promise();
  if (p.continuation) {
    if (p.record) p.record->current = p.continuation;
    return p.continuation;
  }
  if (p.record) p.record->finished = true;
  return co::noop_coroutine();
}

// Runs while the exception is being handled, so the bare throw raises it again to read its text.
// Nothing is passed on: the coroutine moves to its final suspend, and a waiting parent continues
// as after a normal end.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Debug::LogError("a timed routine ended with an exception: " + what);
}

void Routine::promise_type::WaitAwaiter::await_suspend(co::coroutine_handle<> h) noexcept {
  if (record) record->current = h;
}

namespace {
Routine::promise_type::WaitAwaiter Arm(RoutineRecord* r, RoutineWait wait, double until = 0,
                                       std::function<bool()> condition = {}) {
  if (r) {
    r->wait = wait;
    r->until = until;
    r->condition = std::move(condition);
    // A wait begun in frame 10 gets readyFrame 11, so another step within frame 10 does not end a
    // NextFrame wait.
    r->readyFrame = detail::TheClock().frameCount + 1;
  }
  return {r};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  // The deadline is absolute: 1.5 seconds awaited at time 12 ends at the first step where time is
  // at least 13.5.
  return Arm(record, RoutineWait::GameSeconds, detail::TheClock().time + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForRealSeconds w) {
  return Arm(record, RoutineWait::RealSeconds, detail::TheClock().unscaledTime + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return Arm(record, RoutineWait::NextFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
  return Arm(record, RoutineWait::EndOfFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  return Arm(record, RoutineWait::Until, 0, std::move(w.condition));
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
  return Arm(record, RoutineWait::While, 0, std::move(w.condition));
}

// The child takes over the record before it first runs, so its own waits are written there.
// Returning its handle starts it at once, without waiting for a step.
co::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(co::coroutine_handle<> parent) noexcept {
  auto& child_promise = child.handle_.promise();
  child_promise.record = record;
  child_promise.continuation = parent;
  if (record) record->current = child.handle_;
  return child.handle_;
}

// Scheduler ----------------------------------------------------------------------------

RoutineId RoutineScheduler::Start(ObjectId owner, Routine routine) {
  // Ids begin at 1, so 0 can mean that nothing was started.
  if (!routine.handle_) return 0;
  auto record = std::make_unique<RoutineRecord>();
  record->id = nextId_++;
  record->owner = owner;
  record->root = std::move(routine);
  record->root.handle_.promise().record = record.get();
  record->current = record->root.handle_;
  RoutineRecord& r = *record;
  records_.push_back(std::move(record));
  // Copied first, because the routine runs here up to its first wait and, if it finishes, Compact
  // may free the record.
  const RoutineId id = r.id;
  Resume(r);
  if (stepping_ == 0) Compact();
  return id;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  // With the wait cleared, a Step made from inside this routine finds it not ready and cannot
  // resume it a second time.
  record.wait = RoutineWait::None;
  record.running = true;
  ++stepping_;
  record.current.resume();
  --stepping_;
  record.running = false;
}

bool RoutineScheduler::Ready(const RoutineRecord& r, bool endOfFrame) const {
  const auto& clock = detail::TheClock();
  if (endOfFrame) return r.wait == RoutineWait::EndOfFrame;
  switch (r.wait) {
    case RoutineWait::GameSeconds: return clock.time >= r.until;
    case RoutineWait::RealSeconds: return clock.unscaledTime >= r.until;
    case RoutineWait::NextFrame: return clock.frameCount >= r.readyFrame;
    case RoutineWait::Until: return r.condition && r.condition();
    // An empty condition ends a While wait at once, whereas an empty Until condition never becomes
    // ready.
    case RoutineWait::While: return !r.condition || !r.condition();
    case RoutineWait::None:
    case RoutineWait::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::Step(bool endOfFrame) {
  ++stepping_;
  const size_t count = records_.size();  // routines started now wait for the next step
  for (size_t i = 0; i < count; ++i) {
    // The reference stays good if a resumed routine starts others: the vector may move its
    // pointers, but the records stay put, and Compact waits while stepping_ is above 0.
    RoutineRecord& r = *records_[i];
    if (r.finished) continue;
    if (!Object::Resolve(r.owner)) {
      r.finished = true;
      continue;
    }
    if (Ready(r, endOfFrame)) Resume(r);
  }
  --stepping_;
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
  // Only marks, so a loop in Step further up the stack keeps its indexes.
  for (auto& r : records_)
    if (r->id == id) r->finished = true;
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
  for (auto& r : records_)
    if (r->owner == owner) r->finished = true;
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
  for (auto& r : records_) r->finished = true;
  if (stepping_ == 0) Compact();
}

size_t RoutineScheduler::runningCount() const {
  size_t n = 0;
  for (const auto& r : records_)
    if (!r->finished && Object::Resolve(r->owner)) ++n;
  return n;
}

// Frames are destroyed only when no routine is on the stack, so a routine may stop
// itself (or its owner) from inside.
void RoutineScheduler::Compact() {
  // Dead records leave the list before their frames are destroyed, so a destructor that calls
  // Stop, and through it Compact, meets a whole list.
  std::vector<std::unique_ptr<RoutineRecord>> dead;
  std::erase_if(records_, [&](std::unique_ptr<RoutineRecord>& r) {
    if (!r->finished && Object::Resolve(r->owner)) return false;
    dead.push_back(std::move(r));
    return true;
  });
  dead.clear();  // destroying a frame may run destructors that stop further routines
#if RACE_DEBUG_CHECKS
  for (size_t i = 0; i < records_.size(); ++i) {
    const RoutineRecord* r = records_[i].get();
    ENGINE_DEBUG_CHECK(r && !r->running, "a listed routine is whole and off the stack between steps");
    ENGINE_DEBUG_CHECK(r->id > 0 && r->id < nextId_, "a listed routine has an id that was handed out");
    ENGINE_DEBUG_CHECK(i == 0 || records_[i - 1]->id < r->id, "routines stay listed in the order they started");
    ENGINE_DEBUG_CHECK(r->root.handle_.promise().record == r, "a routine's outermost frame points at its record");
  }
#endif
}

}  // namespace engine
