#pragma once
// Where action objects live. A busy scene steps thousands of small actions
// every frame, each a short chain of objects (speed → repeat → sequence →
// step). Taking them from size-class pools keeps a scene's actions packed and
// in creation order, so a frame walks memory in a few steady streams instead
// of hopping around the general heap.
//
// Under AddressSanitizer the pools step aside so that use-after-free of an
// action is still caught.
#include <cstddef>
#include <vector>

namespace engine {

void* allocateActionMemory(std::size_t size);
// `size` must be the size given to allocateActionMemory.
void freeActionMemory(void* memory, std::size_t size);

// A hint that an action is about to be read; changes nothing.
inline void prefetchAction(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// For the small arrays that actions and the action manager walk every frame.
template <typename T>
struct ActionAllocator {
  using value_type = T;
  ActionAllocator() = default;
  template <typename U>
  ActionAllocator(const ActionAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateActionMemory(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { freeActionMemory(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const ActionAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const ActionAllocator<U>&) const { return false; }
};

template <typename T>
using ActionVector = std::vector<T, ActionAllocator<T>>;

}  // namespace engine
