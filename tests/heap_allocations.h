#pragma once
#include <cstddef>

// Heap allocations made through operator new on the calling thread so far, counted by the
// test binary's own operator new. Where the sanitizer's allocator is in charge nothing is
// counted, and CountsHeapAllocations() says so.
namespace test_support {
std::size_t HeapAllocations();
bool CountsHeapAllocations();
}  // namespace test_support

// Skips a test that needs the count where nothing is counted.
#define SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED()                                   \
  do {                                                                            \
    if (!test_support::CountsHeapAllocations())                                   \
      GTEST_SKIP() << "the sanitizer's allocator does not count allocations here"; \
  } while (false)
