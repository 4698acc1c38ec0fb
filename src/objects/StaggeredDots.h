#pragma once
// The dots one action animates, each joining after its own delay: what a
// portal's ring pulse and a force field's rhythm have in common. The list
// holds every dot it was given for as long as it lives.
#include <cstddef>
#include <vector>

#include "engine/FiniteTimeAction.h"
#include "engine/Sprite.h"

template <typename State>
class StaggeredDots {
 public:
  struct Dot : State {
    engine::Sprite* sprite = nullptr;  // held
    double joinsAt = 0;                // on the list's clock
    bool joined = false;
  };

  StaggeredDots() = default;
  StaggeredDots(const StaggeredDots&) = delete;
  StaggeredDots& operator=(const StaggeredDots&) = delete;
  ~StaggeredDots() {
    for (Dot& dot : dots_) dot.sprite->release();
    for (Dot& dot : joiningLater_) dot.sprite->release();
  }

  // `sprite` joins once `delay` seconds have passed on the clock; with no
  // delay, in the next frame. Null for no sprite.
  Dot* add(engine::Sprite* sprite, double delay) {
    if (!sprite) return nullptr;
    sprite->retain();
    // Added during a walk, a dot waits outside the list being walked.
    Dot& dot = (walking_ ? joiningLater_ : dots_).emplace_back();
    dot.sprite = sprite;
    dot.joinsAt = clock_ + (delay > 0 ? delay : 0);
    return &dot;
  }

  // Gives `other` the same dots with the delays they have left.
  void copyInto(StaggeredDots& other) const {
    for (const Dot& dot : dots_) other.add(dot.sprite, dot.joinsAt - clock_);
    for (const Dot& dot : joiningLater_) other.add(dot.sprite, dot.joinsAt - clock_);
  }

  // Moves the clock on by dt and walks the dots in order: `joining(dot)` in
  // the frame a dot's delay runs out, `moving(dot)` in every frame after
  // that. A delayed dot so moves from the frame after it joined, as an
  // animation started by a call-back at the end of a delay would. Either
  // may return false to end the walk (the action was stopped). A dot added
  // meanwhile joins the list after the walk, so the references stay good.
  template <typename Joining, typename Moving>
  void advance(double dt, Joining joining, Moving moving) {
    clock_ += dt;
    walking_ = true;
    for (Dot& dot : dots_) {
      if (dot.joined) {
        if (!moving(dot)) break;
      } else if (clock_ >= dot.joinsAt - engine::kActionTimeTolerance) {
        dot.joined = true;
        if (!joining(dot)) break;
      }
    }
    walking_ = false;
    if (joiningLater_.empty()) return;
    dots_.insert(dots_.end(), joiningLater_.begin(), joiningLater_.end());
    joiningLater_.clear();
  }

  size_t size() const { return dots_.size() + joiningLater_.size(); }

 private:
  std::vector<Dot> dots_;
  std::vector<Dot> joiningLater_;
  bool walking_ = false;
  double clock_ = 0;
};
