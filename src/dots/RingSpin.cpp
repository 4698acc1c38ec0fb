#include "dots/RingSpin.h"

#include <limits>

#include "engine/actions/Tween.h"

namespace {

constexpr double kLayerTurnSeconds = 1.0;

}  // namespace

// The layer's turn, one phase repeated: each starts over from where the
// node is.
class RingSpin::Turning : public engine::PhaseHooks {
 public:
  explicit Turning(RingSpin& spin) : spin_(spin) {}
  static constexpr size_t count() { return 1; }
  static constexpr double seconds(size_t) { return kLayerTurnSeconds; }
  void enter(size_t) { spin_.layer_.from = spin_.target_->getRotation(); }
  void show(size_t, double t) {
    spin_.target_->setRotation(engine::tween::turn(spin_.layer_.from, spin_.plan_.layerTurn, t));
  }
  void finish(size_t) { show(0, 1.0); }

 private:
  RingSpin& spin_;
};

// A dot's swing: there, then back, each half a period, from where the dot is.
class RingSpin::Swinging : public engine::PhaseHooks {
 public:
  Swinging(const Plan& plan, DotMotion& dot) : plan_(plan), dot_(dot) {}
  static constexpr size_t count() { return 2; }
  double seconds(size_t) const { return plan_.period / 2.0; }
  void enter(size_t) { dot_.swingFrom = dot_.node->getPosition(); }
  void show(size_t half, double t) {
    dot_.node->setPosition(engine::tween::point(dot_.swingFrom, dot_.swingFrom + dot_.moves[half], t));
  }
  void finish(size_t half) { dot_.node->setPosition(dot_.swingFrom + dot_.moves[half]); }

 private:
  const Plan& plan_;
  DotMotion& dot_;
};

// A dot's turn on itself, a period long.
class RingSpin::Spinning : public engine::PhaseHooks {
 public:
  Spinning(const Plan& plan, DotMotion& dot) : plan_(plan), dot_(dot) {}
  static constexpr size_t count() { return 1; }
  double seconds(size_t) const { return plan_.period; }
  void enter(size_t) { dot_.spinFrom = dot_.node->getRotation(); }
  void show(size_t, double t) { dot_.node->setRotation(engine::tween::turn(dot_.spinFrom, dot_.turn, t)); }
  void finish(size_t) { show(0, 1.0); }

 private:
  const Plan& plan_;
  DotMotion& dot_;
};

RingSpin* RingSpin::create(engine::Node* first, engine::Node* second, const Plan& plan) {
  if (!first) return nullptr;
  return engine::autoreleased(new RingSpin(first, second, plan));
}

RingSpin::RingSpin(engine::Node* first, engine::Node* second, const Plan& plan)
    : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}), plan_(plan) {
  dots_[0].node = first;
  dots_[0].moves[0] = engine::Vec2(0, plan.swing);
  dots_[0].moves[1] = engine::Vec2(0, -plan.swing);
  dots_[0].turn = plan.dotTurn;
  dots_[1].node = second;
  dots_[1].moves[0] = engine::Vec2(0, -plan.swing);
  dots_[1].moves[1] = engine::Vec2(0, plan.swing);
  dots_[1].turn = -plan.dotTurn;
  for (DotMotion& dot : dots_)
    if (dot.node) dot.node->retain();
}

RingSpin::~RingSpin() {
  for (DotMotion& dot : dots_)
    if (dot.node) dot.node->release();
}

RingSpin* RingSpin::clone() const {
  RingSpin* copy = finishClone(new RingSpin(dots_[0].node, dots_[1].node, plan_));
  copy->rate_ = rate_;
  return copy;
}

void RingSpin::onStart() {
  clock_ = 0;
  layer_.joined = false;
  for (DotMotion& dot : dots_) dot.joined = false;
}

double RingSpin::step(double dt) {
  elapsed_ += dt;
  clock_ += dt;
  // The speed control scaled each part's time the same way.
  const double scaled = dt * rate_;
  // A part moves from the frame after its delay ran out, as one started by a
  // call-back at the end of a delay would, from its look at that moment.
  Turning turning(*this);
  if (layer_.joined) {
    layer_.walk.repeat(turning, scaled);
  } else if (engine::phaseOver(clock_, plan_.layerDelay)) {
    layer_.joined = true;
    layer_.walk.start(turning);
  }
  for (DotMotion& dot : dots_) {
    if (!dot.node) continue;
    if (dot.joined) {
      stepDot(dot, scaled);
    } else if (engine::phaseOver(clock_, plan_.dotDelay)) {
      dot.joined = true;
      restart(dot);
    }
  }
  return 0;
}

void RingSpin::stepDot(DotMotion& dot, double dt) const {
  Swinging swinging(plan_, dot);
  Spinning spinning(plan_, dot);
  double left = dt;
  for (;;) {
    // The swing and the turn side by side, each on the same time; the pair
    // starts over from where the dot is once both have ended.
    engine::SideBySide pair(left);
    pair.once(dot.swing, swinging);
    pair.once(dot.spin, spinning);
    if (!pair.over()) return;
    left = pair.left();
    restart(dot);
  }
}

void RingSpin::restart(DotMotion& dot) const {
  Swinging swinging(plan_, dot);
  Spinning spinning(plan_, dot);
  dot.swing.start(swinging);
  dot.spin.start(spinning);
}
