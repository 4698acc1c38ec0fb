#include "engine/actions/ActionMemory.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HALCYRA_ACTION_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALCYRA_ACTION_POOLS 0
#endif
#endif
#ifndef HALCYRA_ACTION_POOLS
#define HALCYRA_ACTION_POOLS 1
#endif

namespace engine {

#if HALCYRA_ACTION_POOLS

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 256;
constexpr std::size_t kClasses = kLargestPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// One pool per size class. Freed blocks are reused first (most recent first);
// otherwise blocks are carved in order from the class's current chunk. Objects
// of a kind (all speeds, all sequences, ...) so sit densely together, and a
// frame reads each kind as one steady stream. Chunks are kept for the life of
// the process: a scene's worth of actions is reused by the next.
class SizeClassPools {
 public:
  void* allocate(std::size_t size) {
    const std::size_t index = (size + kGranule - 1) / kGranule - 1;
    std::lock_guard<std::mutex> lock(mutex_);
    Pool& pool = pools_[index];
    if (FreeBlock* block = pool.freeList) {
      pool.freeList = block->next;
      return block;
    }
    const std::size_t blockBytes = (index + 1) * kGranule;
    if (pool.cursor == nullptr || pool.cursor + blockBytes > pool.end) {
      char* chunk = static_cast<char*>(::operator new(kChunkBytes));
      chunks_.push_back(chunk);
      pool.cursor = chunk;
      pool.end = chunk + kChunkBytes;
    }
    void* block = pool.cursor;
    pool.cursor += blockBytes;
    return block;
  }

  void free(void* memory, std::size_t size) {
    const std::size_t index = (size + kGranule - 1) / kGranule - 1;
    std::lock_guard<std::mutex> lock(mutex_);
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = pools_[index].freeList;
    pools_[index].freeList = block;
  }

 private:
  struct Pool {
    FreeBlock* freeList = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
  };
  // Actions are made on the engine thread, but a stray one made elsewhere must
  // not corrupt the lists.
  std::mutex mutex_;
  Pool pools_[kClasses];
  std::vector<char*> chunks_;  // reachable, so leak checkers stay quiet
};

SizeClassPools& pools() {
  // Never destroyed: actions may be released by other static destructors at exit.
  static SizeClassPools* instance = new SizeClassPools();
  return *instance;
}

}  // namespace

void* allocateActionMemory(std::size_t size) {
  if (size == 0 || size > kLargestPooled) return ::operator new(size);
  return pools().allocate(size);
}

void freeActionMemory(void* memory, std::size_t size) {
  if (!memory) return;
  if (size == 0 || size > kLargestPooled) {
    ::operator delete(memory);
    return;
  }
  pools().free(memory, size);
}

#else

void* allocateActionMemory(std::size_t size) { return ::operator new(size); }
void freeActionMemory(void* memory, std::size_t) { ::operator delete(memory); }

#endif

}  // namespace engine
