#pragma once
// Intrusive reference counting. A new object starts with one reference owned by
// its creator; static factories hand that reference to the autorelease pool so
// the object lives until the end of the frame unless something retains it.
#include <cstdint>

namespace engine {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Deletes the object when the last reference goes.
  void release();
  // Gives one reference to the current autorelease pool; returns this.
  Ref* autorelease();

  uint32_t referenceCount() const { return references_; }

 private:
  uint32_t references_ = 1;
};

// Retains the new value before releasing the old one, so self-assignment is safe.
template <typename T>
void assignRetained(T*& slot, T* value) {
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}

// Typed autorelease for factories: `return autoreleased(new Sprite(...));`
template <typename T>
T* autoreleased(T* object) {
  if (object) object->autorelease();
  return object;
}

}  // namespace engine
