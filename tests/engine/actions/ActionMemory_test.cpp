#include "engine/actions/ActionMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Block {
  unsigned char* memory;
  size_t size;
  unsigned char pattern;
};

bool intact(const Block& b) {
  for (size_t i = 0; i < b.size; ++i)
    if (b.memory[i] != b.pattern) return false;
  return true;
}

// Blocks of every size, freed and handed out again in a churn, must never
// overlap: each keeps the pattern written into it.
TEST(ActionMemoryTest, BlocksNeverOverlapThroughReuse) {
  std::vector<Block> live;
  unsigned char next = 1;
  auto allocate = [&](size_t size) {
    auto* memory = static_cast<unsigned char*>(engine::allocateActionMemory(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 16, 0u);  // what new gives
    std::memset(memory, next, size);
    live.push_back({memory, size, next});
    next = static_cast<unsigned char>(next % 250 + 1);
  };
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < 3000; ++i) allocate(1 + (i * 37) % 300);  // pooled sizes and a few larger ones
    for (size_t i = 0; i < live.size(); i += 2) {
      ASSERT_TRUE(intact(live[i]));
      engine::freeActionMemory(live[i].memory, live[i].size);
      live[i].memory = nullptr;
    }
    std::vector<Block> kept;
    for (const Block& b : live)
      if (b.memory) kept.push_back(b);
    live.swap(kept);
  }
  for (const Block& b : live) {
    EXPECT_TRUE(intact(b));
    engine::freeActionMemory(b.memory, b.size);
  }
}

}  // namespace
