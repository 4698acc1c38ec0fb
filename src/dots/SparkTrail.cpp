/*
 * Runs many drifting sparks inside one action without an end: add() records a spark's starting
 * look, and step() moves the held sparks in turn, detaching and dropping those whose drift is
 * over.
 */
#include "dots/SparkTrail.h"

#include <limits>

SparkTrail* SparkTrail::create() { return engine::autoreleased(new SparkTrail()); }

SparkTrail::SparkTrail() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

SparkTrail::~SparkTrail() = default;

SparkTrail* SparkTrail::clone() const { return finishClone(new SparkTrail()); }

void SparkTrail::add(engine::Node* node, const SparkDrift::Motion& drift) {
  if (!node) return;
  // The stored copy is started, not the caller's `drift`, so one Motion can serve for many sparks.
  sparks_.add(Spark{node, drift}).drift.start(node);
}

double SparkTrail::step(double dt) {
  elapsed_ += dt;
  // A spark's three cache lines, two sparks ahead.
  sparks_.walk<3>([dt](Spark& spark) {
    if (!spark.drift.step(spark.node, dt)) return engine::WalkOn::Keep;
    spark.node->removeFromParent(true);
    return engine::WalkOn::Drop;
  });
  return 0;
}
