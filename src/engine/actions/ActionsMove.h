#pragma once
// Moving a node's position over time.
#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves from wherever the node is when the action starts to `position`.
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(double duration, Vec2 position);
  MoveTo* clone() const override;

 protected:
  MoveTo(double duration, Vec2 position) : ActionInterval(duration), end_(position) {}
  void onStart() override;
  void update(double t) override;

 private:
  Vec2 start_;
  Vec2 end_;
};

// Moves by `delta` from wherever the node is when the action starts.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(double duration, Vec2 delta);
  MoveBy* clone() const override;

 protected:
  MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
  void onStart() override;
  void update(double t) override;

 private:
  Vec2 start_;
  Vec2 delta_;
};

}  // namespace engine
