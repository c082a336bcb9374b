#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// Hands out fixed-size blocks carved from large chunks, so objects made one after another
// sit next to each other in memory and a loop over them reads memory in order. Freed
// blocks are reused; chunks are kept for the pool's life. Used from the game thread only,
// like the world itself.
class BlockPool {
 public:
  BlockPool(std::size_t blockSize, std::size_t alignment, std::size_t blocksPerChunk);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Take();
  void Give(void* block);

 private:
  void AddChunk();

  std::size_t blockSize_;
  std::size_t alignment_;
  std::size_t blocksPerChunk_;
  std::vector<void*> chunks_;
  void* free_ = nullptr;  // each free block holds the address of the next
};

}  // namespace engine
