#pragma once
// A vector of engine objects that holds a reference on each: retained on the
// way in, released on the way out and when the vector goes. Game objects keep
// their trail dots, footprints and parked actions here; a plain vector of raw
// pointers would see them freed when the autorelease pool drains.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <typename T>
class RefVector {
 public:
  RefVector() = default;
  RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
  RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
  RefVector& operator=(RefVector other) noexcept {
    items_.swap(other.items_);
    return *this;
  }
  ~RefVector() { clear(); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* at(size_t index) const { return items_.at(index); }
  T* operator[](size_t index) const { return items_[index]; }
  T* front() const { return items_.front(); }
  T* back() const { return items_.back(); }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }

  // Null is refused: the vector holds objects, not gaps.
  void pushBack(T* object) {
    if (!object) return;
    object->retain();
    items_.push_back(object);
  }
  void insert(size_t index, T* object) {
    if (!object || index > items_.size()) return;
    object->retain();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
  }
  // The element is released after it leaves the vector, so a destructor that
  // looks back at the vector sees it consistent.
  void erase(size_t index) {
    if (index >= items_.size()) return;
    T* object = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
  }
  void popBack() {
    if (!items_.empty()) erase(items_.size() - 1);
  }
  // Removes the first occurrence; returns whether it was there.
  bool eraseObject(T* object) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == object) {
        erase(i);
        return true;
      }
    }
    return false;
  }
  bool contains(const T* object) const {
    for (T* item : items_) {
      if (item == object) return true;
    }
    return false;
  }
  // Returns the index of `object`, or size() when it is not held.
  size_t indexOf(const T* object) const {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == object) return i;
    }
    return items_.size();
  }
  void clear() {
    std::vector<T*> leaving;
    leaving.swap(items_);
    for (T* object : leaving) object->release();
  }

 private:
  void retainAll() {
    for (T* object : items_) object->retain();
  }

  std::vector<T*> items_;
};

}  // namespace engine
