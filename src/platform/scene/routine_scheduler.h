#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/routine.h"

namespace engine {

enum class RoutineWait { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, While };

// One running routine: its outermost coroutine, the innermost one that is waiting, and why.
struct RoutineRecord {
  RoutineId id = 0;
  ObjectId owner;
  Routine root;
  co::coroutine_handle<> current;
  RoutineWait wait = RoutineWait::None;
  double until = 0;
  int64_t readyFrame = 0;
  std::function<bool()> condition;
  bool running = false;
  bool finished = false;
};

// Runs the world's timed routines. Owners are checked by handle, so a routine never
// resumes into a destroyed component.
class RoutineScheduler {
 public:
  RoutineId Start(ObjectId owner, Routine routine);
  void Stop(RoutineId id);
  void StopOwnedBy(ObjectId owner);
  void StopAll();
  // Resumes every routine whose wait is over; end-of-frame waits only when endOfFrame is set.
  void Step(bool endOfFrame);
  size_t runningCount() const;

 private:
  void Resume(RoutineRecord& record);
  bool Ready(const RoutineRecord& record, bool endOfFrame) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineRecord>> records_;
  RoutineId nextId_ = 1;
  int stepping_ = 0;
};

}  // namespace engine
