/*
 * Counts references without atomics, so an object's retains and releases must stay on one thread.
 * The pool keeps plain pointers, each standing for one owed release; an object added twice is
 * released twice.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
  assert(references_ > 0 && "retain of a released object");
  ++references_;
}

void Ref::release() {
  assert(references_ > 0 && "release of a released object");
  if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::shared().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::shared() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::add(Ref* object) { pending_.push_back(object); }

void AutoreleasePool::drain() {
  std::vector<Ref*> batch;
  // Destructors may autorelease more objects, and growing the vector being walked would invalidate
  // the loop.
  batch.swap(pending_);
  for (Ref* object : batch) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(pending_.begin(), pending_.end(), object) != pending_.end();
}

}  // namespace engine
