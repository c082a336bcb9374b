#pragma once
#include <vector>

#include "platform/base/debug_check.h"
#include "platform/scene/component.h"

namespace engine {

// The components that receive one dispatched callback, in execution order then creation
// order. Additions wait until the next dispatch; removals leave a hole, so a dispatch
// survives components being added, switched off or destroyed from inside it.
class CallbackList {
 public:
  explicit CallbackList(int slot) : slot_(slot) {}
  void Add(Component& c);
  void Remove(Component& c);
  void Dispatch() {
    // A dispatch of this list from inside itself would rebuild the entries under the loop.
    ENGINE_DEBUG_CHECK(!dispatching_, "a callback list dispatched again during its own dispatch");
    if (!pending_.empty() || holes_ > 0) Rebuild();
#if RACE_DEBUG_CHECKS
    dispatching_ = true;
#endif
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i)
      if (Component* c = entries_[i].component) entries_[i].call(*c);
#if RACE_DEBUG_CHECKS
    dispatching_ = false;
#endif
  }
  void Clear();
  size_t size() const { return entries_.size() - holes_ + pending_.size(); }

 private:
  static constexpr int kPendingSlot = -2;
  struct Entry {
    Component* component;
    CallbackThunk call;
  };
  void Rebuild();
  int slot_;
  std::vector<Entry> entries_;
  std::vector<Component*> pending_;
  std::vector<Entry> merged_;  // room for the next rebuild
  size_t holes_ = 0;
#if RACE_DEBUG_CHECKS
  bool dispatching_ = false;
#endif
};

}  // namespace engine
