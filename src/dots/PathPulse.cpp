#include "dots/PathPulse.h"

#include <iterator>
#include <limits>

#include "engine/actions/Tween.h"

namespace {

// Each half scales to its end from wherever the last one left the dot.
constexpr float kHalfEnds[] = {PathPulse::kSmallest, PathPulse::kLargest};

}  // namespace

class PathPulse::Halves : public engine::PhaseHooks {
 public:
  explicit Halves(Dot& dot) : dot_(dot) {}
  static constexpr size_t count() { return std::size(kHalfEnds); }
  static constexpr double seconds(size_t) { return kHalfPeriod; }
  void enter(size_t) {
    dot_.fromX = dot_.node->getScaleX();
    dot_.fromY = dot_.node->getScaleY();
  }
  void show(size_t half, double t) {
    const float to = kHalfEnds[half];
    const float x = engine::tween::value(dot_.fromX, to, t), y = engine::tween::value(dot_.fromY, to, t);
    // As a scale action sets it: both at once when they agree.
    if (x == y) {
      dot_.node->setScale(x);
    } else {
      dot_.node->setScaleX(x);
      dot_.node->setScaleY(y);
    }
  }
  void finish(size_t half) { show(half, 1.0); }

 private:
  Dot& dot_;
};

PathPulse* PathPulse::create() { return engine::autoreleased(new PathPulse()); }

PathPulse::PathPulse() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

PathPulse::~PathPulse() = default;

PathPulse* PathPulse::clone() const { return finishClone(new PathPulse()); }

void PathPulse::add(engine::Node* node) {
  if (!node) return;
  Dot& dot = dots_.add(Dot{node, {}, 0, 0});
  Halves halves(dot);
  dot.walk.start(halves);
}

double PathPulse::step(double dt) {
  elapsed_ += dt;
  dots_.walk<1>([dt](Dot& dot) {
    // Eaten or cleared away: its pulse ended with it.
    if (!dot.node->getParent()) return engine::WalkOn::Drop;
    Halves halves(dot);
    dot.walk.repeat(halves, dt);
    return engine::WalkOn::Keep;
  });
  return 0;
}
