#pragma once
// Every drifting trail spark of a level, stepped by one action.
//
// The orb lays a spark in every frame it walks, and each lives for a second
// and a half: run as an action of its own, every one of them cost the action
// manager's walk an entry, a slot and their misses, a frame, for some fifty
// sparks at once. The trail steps the same drifts in one loop; a spark looks
// the same in every frame and leaves its parent in the same frame.
#include <cstddef>

#include "dots/SparkDrift.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/HeldNodes.h"
#include "engine/nodes/Node.h"

class SparkTrail : public engine::ActionInterval {
 public:
  // Autoreleased and empty.
  static SparkTrail* create();
  ~SparkTrail() override;

  // `spark` starts `drift` now, from its look at this moment, and moves from
  // the trail's next step on; one added during a step moves from the step
  // after. The trail holds the spark until the drift has ended and it has
  // left its parent.
  void add(engine::Node* spark, const SparkDrift::Motion& drift);
  size_t size() const { return sparks_.size(); }

  // Never finishes. Stopped, it leaves its sparks where they are.
  double step(double dt) override;
  // A new, empty trail.
  SparkTrail* clone() const override;

 private:
  SparkTrail();

  struct Spark {
    engine::Node* node;  // held
    SparkDrift::Motion drift;
  };

  engine::HeldNodes<Spark, &Spark::node> sparks_;
};
