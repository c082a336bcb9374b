#pragma once
#include <utility>
#include <vector>

namespace engine {

// Lends out vectors for the length of a call and takes them back with their room, so
// work that can run again from inside itself (a callback that destroys or switches on
// another tree) gets lists of its own and still allocates nothing once they have grown.
template <class T>
class VectorLender {
 public:
  class Lease {
   public:
    explicit Lease(VectorLender& lender) : lender_(lender) {
      if (!lender_.spare_.empty()) {
        list_ = std::move(lender_.spare_.back());
        lender_.spare_.pop_back();
      }
    }
    ~Lease() {
      list_.clear();
      lender_.spare_.push_back(std::move(list_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

   private:
    VectorLender& lender_;
    std::vector<T> list_;
  };

  Lease Borrow() { return Lease(*this); }

 private:
  std::vector<std::vector<T>> spare_;
};

}  // namespace engine
