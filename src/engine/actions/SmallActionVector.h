#pragma once
// A growable array of plain values that keeps its first N inside the owner:
// the action manager's per-node slots, which are one or two for nearly every
// node, so a frame reads a node's entry and its actions without a detour
// through a separate array. Only for trivially copyable values.
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/actions/ActionMemory.h"

namespace engine {

template <typename T, std::size_t N>
class SmallActionVector {
  static_assert(std::is_trivially_copyable<T>::value, "values are moved with memcpy");

 public:
  SmallActionVector() = default;
  SmallActionVector(const SmallActionVector&) = delete;
  SmallActionVector& operator=(const SmallActionVector&) = delete;
  ~SmallActionVector() { release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }

  void push_back(const T& value) {
    if (size_ == capacity_) grow();
    data()[size_++] = value;
  }
  // Keeps the order of the rest.
  void erase(std::size_t index) {
    T* items = data();
    std::memmove(static_cast<void*>(items + index), items + index + 1, (size_ - index - 1) * sizeof(T));
    --size_;
  }
  // Only shrinks.
  void truncate(std::size_t size) {
    if (size < size_) size_ = size;
  }
  // Takes the other's values and leaves it empty.
  void takeFrom(SmallActionVector& other) {
    release();
    if (other.heap_) {
      heap_ = other.heap_;
      capacity_ = other.capacity_;
    } else {
      std::memcpy(static_cast<void*>(inline_), other.inline_, other.size_ * sizeof(T));
    }
    size_ = other.size_;
    other.heap_ = nullptr;
    other.size_ = 0;
    other.capacity_ = N;
  }

 private:
  T* data() { return heap_ ? heap_ : inline_; }
  const T* data() const { return heap_ ? heap_ : inline_; }

  void grow() {
    const std::size_t capacity = capacity_ * 2;
    T* bigger = static_cast<T*>(allocateActionMemory(capacity * sizeof(T)));
    std::memcpy(static_cast<void*>(bigger), data(), size_ * sizeof(T));
    release();
    heap_ = bigger;
    capacity_ = capacity;
  }
  void release() {
    if (heap_) freeActionMemory(heap_, capacity_ * sizeof(T));
    heap_ = nullptr;
    capacity_ = N;
  }

  T* heap_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  T inline_[N];
};

}  // namespace engine
