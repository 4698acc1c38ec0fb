#include "physics/RayBundle.h"

#include <algorithm>

namespace {

// Around a fixture's own box before a ray is tried on its shape: only a
// quick no, so a generous margin costs nothing in what is found. Box2D's
// own boxes are this much larger than the shapes.
constexpr float kPruneMargin = b2_aabbExtension;

bool holds(const b2AABB& box, const b2Vec2& point) {
  return point.x >= box.lowerBound.x && point.y >= box.lowerBound.y && point.x <= box.upperBound.x &&
         point.y <= box.upperBound.y;
}

b2AABB segmentBox(const b2Vec2& from, const b2Vec2& to, float fraction) {
  const b2Vec2 end = from + fraction * (to - from);
  b2AABB box;
  box.lowerBound = b2Min(from, end);
  box.upperBound = b2Max(from, end);
  return box;
}

}  // namespace

class RayBundle::Gatherer : public b2QueryCallback {
 public:
  explicit Gatherer(RayBundle& bundle) : bundle_(bundle) {}

  bool ReportFixture(b2Fixture* fixture) override {
    // Reported, it would be ignored: it cannot change what a ray finds.
    if (!bundle_.rules_.blocks(fixture)) return true;
    const int children = fixture->GetShape()->GetChildCount();
    // The query reports a fixture once for each child whose box it meets,
    // without saying which: a fixture of several children is taken whole,
    // once.
    if (children > 1) {
      for (int i = 0; i < bundle_.count_; ++i)
        if (bundle_.candidates_[i].fixture == fixture) return true;
    }
    for (int child = 0; child < children; ++child) {
      if (bundle_.count_ == kMostCandidates) {
        bundle_.overflowed_ = true;
        return false;
      }
      b2AABB box = fixture->GetAABB(child);
      box.lowerBound -= b2Vec2(kPruneMargin, kPruneMargin);
      box.upperBound += b2Vec2(kPruneMargin, kPruneMargin);
      bundle_.candidates_[bundle_.count_++] = {fixture, child, box};
    }
    return true;
  }

 private:
  RayBundle& bundle_;
};

RayBundle::RayBundle(const b2World& world, const b2AABB& box, const RayCastClosestCallback& rules)
    : world_(world), rules_(rules), box_(box) {
  Gatherer gatherer(*this);
  world.QueryAABB(&gatherer, box);
}

b2AABB RayBundle::around(const b2Vec2* points, int count) {
  b2AABB box;
  box.lowerBound = box.upperBound = points[0];
  for (int i = 1; i < count; ++i) {
    box.lowerBound = b2Min(box.lowerBound, points[i]);
    box.upperBound = b2Max(box.upperBound, points[i]);
  }
  return box;
}

void RayBundle::RayCast(RayCastClosestCallback* callback, const b2Vec2& from, const b2Vec2& to) const {
  if (overflowed_ || callback->ignoreEnemies != rules_.ignoreEnemies || !holds(box_, from) || !holds(box_, to)) {
    world_.RayCast(callback, from, to);
    return;
  }
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = to;
  input.maxFraction = 1.0f;
  // The separating axis of the segment, as the broad phase tests it.
  b2Vec2 direction = to - from;
  direction.Normalize();
  const b2Vec2 across = b2Cross(1.0f, direction);
  const b2Vec2 acrossSize = b2Abs(across);
  b2AABB segment = segmentBox(from, to, input.maxFraction);

  for (int i = 0; i < count_; ++i) {
    const Candidate& candidate = candidates_[i];
    const b2AABB& box = candidate.box;
    if (!b2TestOverlap(box, segment)) continue;
    const float separation =
        b2Abs(b2Dot(across, from - box.GetCenter())) - b2Dot(acrossSize, box.GetExtents());
    if (separation > 0.0f) continue;

    b2RayCastOutput output;
    if (!candidate.fixture->RayCast(&output, input, candidate.child)) continue;
    // The point exactly as the world works it out for its callback.
    const float fraction = output.fraction;
    const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    const float value = callback->ReportFixture(candidate.fixture, point, output.normal, fraction);
    if (value == 0.0f) return;
    if (value > 0.0f) {
      input.maxFraction = value;
      segment = segmentBox(from, to, value);
    }
  }
}
