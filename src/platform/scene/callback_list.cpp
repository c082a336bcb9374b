#include "platform/scene/callback_list.h"

#include <algorithm>

namespace engine {

namespace {
bool RunsBefore(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return a->creationSequence() < b->creationSequence();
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
    std::stable_sort(pending_.begin(), pending_.end(), RunsBefore);
    const size_t middle = entries_.size();
    for (Component* c : pending_) entries_.push_back({c, c->type_->callbacks[slot_]});
    pending_.clear();
    std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(),
                       [](const Entry& a, const Entry& b) { return RunsBefore(a.component, b.component); });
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
