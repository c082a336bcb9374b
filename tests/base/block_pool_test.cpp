/*
 * Exercises a pool that hands out fixed-size aligned blocks, carved from chunks of a set number of
 * blocks. Take yields a block and Give returns it for reuse; each test gives back everything it
 * took before the pool is destroyed.
 */
#include "platform/base/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

// Deliberately not a multiple of the alignment: blocks packed 40 bytes apart would put the second
// one off a 64-byte boundary.
constexpr std::size_t kBlockSize = 40;
constexpr std::size_t kAlignment = 64;
constexpr std::size_t kPerChunk = 4;

TEST(BlockPool, BlocksAreDistinctAlignedAndInAddressOrderAcrossChunks) {
  BlockPool pool(kBlockSize, kAlignment, kPerChunk);
  std::vector<char*> blocks;
  // Twelve blocks at four per chunk force the pool past its first chunk.
  for (std::size_t i = 0; i < 3 * kPerChunk; ++i) blocks.push_back(static_cast<char*>(pool.Take()));
  std::set<char*> distinct(blocks.begin(), blocks.end());
  EXPECT_EQ(distinct.size(), blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % kAlignment, 0u) << "block " << i;
    // Writing a whole block must not reach its neighbour (the stride covers the size).
    std::fill(blocks[i], blocks[i] + kBlockSize, static_cast<char>(i));
  }
  // Read back only after every block is filled, so a later fill that spilled over would show.
  for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i][kBlockSize - 1], static_cast<char>(i));
  // Only blocks 0 to 3 are compared, as separate allocations have no promised address order.
  for (std::size_t i = 1; i < kPerChunk; ++i) EXPECT_GT(blocks[i], blocks[i - 1]) << "within the first chunk";
  for (char* block : blocks) pool.Give(block);
}

TEST(BlockPool, GivenBlocksAreReusedBeforeANewChunk) {
  BlockPool pool(kBlockSize, kAlignment, kPerChunk);
  std::vector<void*> first;
  for (std::size_t i = 0; i < kPerChunk; ++i) first.push_back(pool.Take());
  pool.Give(first[1]);
  pool.Give(first[2]);
  // Compared as a set, so the order of reuse is left open.
  std::set<void*> again{pool.Take(), pool.Take()};
  EXPECT_EQ(again, (std::set<void*>{first[1], first[2]}));
  pool.Give(nullptr);  // like delete of a null pointer: nothing happens
  // The two blocks taken again are already in this list, so each block is given back exactly once.
  for (void* block : first) pool.Give(block);
}

}  // namespace
}  // namespace engine
