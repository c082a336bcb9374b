#include "platform/scene/callback_list.h"

#include <algorithm>

namespace engine {

namespace {
bool RunsBefore(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return a->creationSequence() < b->creationSequence();
}
// Room grows by doubling, so components added one at a time seldom find it full.
template <class List>
void Grow(List& list, size_t needed) {
  if (list.capacity() < needed) list.reserve(std::max(needed, 2 * list.capacity()));
}
}  // namespace

void CallbackList::Add(Component& c) {
  if (c.listSlot_[slot_] != -1) return;
  c.listSlot_[slot_] = kPendingSlot;
  pending_.push_back(&c);
}

void CallbackList::Remove(Component& c) {
  int& slot = c.listSlot_[slot_];
  if (slot == kPendingSlot) {
    std::erase(pending_, &c);
  } else if (slot >= 0) {
    entries_[slot].component = nullptr;
    ++holes_;
  }
  slot = -1;
}

void CallbackList::Rebuild() {
  std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
  holes_ = 0;
  if (!pending_.empty()) {
    // Creation sequences are unique, so the order is total and a plain sort is stable
    // enough; the merge goes through kept room, as the standard stable algorithms would
    // take a fresh buffer every time.
    std::sort(pending_.begin(), pending_.end(), RunsBefore);
    const size_t needed = entries_.size() + pending_.size();
    Grow(merged_, needed);
    merged_.clear();
    auto entry = entries_.begin();
    for (Component* c : pending_) {
      for (; entry != entries_.end() && !RunsBefore(c, entry->component); ++entry) merged_.push_back(*entry);
      merged_.push_back({c, c->type_->callbacks[slot_]});
    }
    merged_.insert(merged_.end(), entry, entries_.end());
    pending_.clear();
    Grow(entries_, needed);
    entries_.assign(merged_.begin(), merged_.end());
  }
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i].component->listSlot_[slot_] = static_cast<int>(i);
}

void CallbackList::Clear() {
  for (const Entry& e : entries_)
    if (e.component) e.component->listSlot_[slot_] = -1;
  for (Component* c : pending_) c->listSlot_[slot_] = -1;
  entries_.clear();
  pending_.clear();
  holes_ = 0;
}

}  // namespace engine
