/*
 * Drives many short-lived nodes from one action that never ends by itself. add retains a node and
 * starts its motion; each step advances the motions, then removes and releases the nodes whose
 * motion is over. Nodes added during a step wait in a second list until the walk ends.
 */
#include "characters/SparkTrail.h"

#include <cstddef>
#include <limits>

#include "engine/ActionMemory.h"

SparkTrail* SparkTrail::create() { return engine::autoreleased(new SparkTrail()); }

SparkTrail::SparkTrail() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

SparkTrail::~SparkTrail() {
  for (const Spark& spark : sparks_) spark.node->release();
  for (const Spark& spark : joining_) spark.node->release();
}

SparkTrail* SparkTrail::clone() const { return finishClone(new SparkTrail()); }

void SparkTrail::add(engine::Node* node, const SparkDrift::Motion& drift) {
  if (!node) return;
  node->retain();
  // Growing sparks_ during the walk could move its elements and leave step's reference dangling,
  // so a node added mid-step first moves on the next step.
  Spark& spark = (stepping_ ? joining_ : sparks_).emplace_back(Spark{node, drift});
  spark.drift.start(node);
}

double SparkTrail::step(double dt) {
  elapsed_ += dt;
  stepping_ = true;
  size_t kept = 0;
  const size_t count = sparks_.size();
  for (size_t i = 0; i < count; ++i) {
    // The sparks are spread over the heap: asking for the next ones while
    // this one is set overlaps their misses.
    if (i + 2 < count) {
      const char* ahead = reinterpret_cast<const char*>(sparks_[i + 2].node);
      engine::prefetchAction(ahead);
      engine::prefetchAction(ahead + 64);
      engine::prefetchAction(ahead + 128);
    }
    Spark& spark = sparks_[i];
    if (spark.drift.step(spark.node, dt)) {
      spark.node->removeFromParent(true);
      spark.node->release();
    } else {
      // Survivors close up in order: if the middle of three finishes, the third is copied to slot
      // 1 and the erase drops slot 2.
      if (kept != i) sparks_[kept] = spark;
      ++kept;
    }
  }
  sparks_.erase(sparks_.begin() + static_cast<std::ptrdiff_t>(kept), sparks_.end());
  stepping_ = false;
  if (!joining_.empty()) {
    sparks_.insert(sparks_.end(), joining_.begin(), joining_.end());
    joining_.clear();
  }
  return 0;
}
