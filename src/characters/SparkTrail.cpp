#include "characters/SparkTrail.h"

#include <limits>

#include "engine/ActionMemory.h"

SparkTrail* SparkTrail::create() { return engine::autoreleased(new SparkTrail()); }

SparkTrail::SparkTrail() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

SparkTrail::~SparkTrail() {
  for (const Spark& spark : sparks_) letGo(spark);
  for (const Spark& spark : joining_) letGo(spark);
}

SparkTrail* SparkTrail::clone() const { return finishClone(new SparkTrail()); }

void SparkTrail::add(engine::Node* node, SparkDrift* drift) {
  if (!node || !drift) return;
  node->retain();
  drift->retain();
  drift->startWithTarget(node);
  (stepping_ ? joining_ : sparks_).push_back({node, drift});
}

void SparkTrail::letGo(const Spark& spark) {
  spark.drift->stop();
  spark.drift->release();
  spark.node->release();
}

double SparkTrail::step(double dt) {
  elapsed_ += dt;
  stepping_ = true;
  size_t kept = 0;
  const size_t count = sparks_.size();
  for (size_t i = 0; i < count; ++i) {
    // Each drift and its spark are somewhere else on the heap: asking for
    // the next ones while this one runs overlaps their misses.
    if (i + 2 < count) engine::prefetchAction(sparks_[i + 2].drift);
    if (i + 1 < count) {
      engine::prefetchAction(sparks_[i + 1].node);
      engine::prefetchAction(reinterpret_cast<const char*>(sparks_[i + 1].node) + 64);
    }
    const Spark spark = sparks_[i];
    // At its end the drift takes the spark off its parent.
    spark.drift->step(dt);
    if (spark.drift->finished()) {
      letGo(spark);
    } else {
      sparks_[kept++] = spark;
    }
  }
  sparks_.resize(kept);
  stepping_ = false;
  if (!joining_.empty()) {
    sparks_.insert(sparks_.end(), joining_.begin(), joining_.end());
    joining_.clear();
  }
  return 0;
}
