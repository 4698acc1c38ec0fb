#pragma once
#include <vector>

namespace engine {

class Ref;

// Holds the references that factories gave away; the director drains it once
// per frame, after drawing.
class AutoreleasePool {
 public:
  static AutoreleasePool& shared();

  void add(Ref* object);
  // Releases every pending reference. Objects autoreleased while draining are
  // kept for the next drain.
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return pending_.size(); }

 private:
  std::vector<Ref*> pending_;
};

}  // namespace engine
