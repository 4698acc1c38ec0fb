#pragma once
// The dots one action animates, each joining after its own delay: what a
// portal's ring pulse and a force field's rhythm have in common. The list
// holds every dot it was given for as long as it lives.
#include <cstddef>

#include "engine/actions/HeldNodes.h"
#include "engine/actions/PhaseClock.h"
#include "engine/nodes/Sprite.h"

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

  // `sprite` joins once `delay` seconds have passed on the clock; with no
  // delay, in the next frame. Null for no sprite.
  Dot* add(engine::Sprite* sprite, double delay) {
    if (!sprite) return nullptr;
    Dot dot;
    dot.sprite = sprite;
    dot.joinsAt = clock_ + (delay > 0 ? delay : 0);
    return &dots_.add(dot);
  }

  // Gives `other` the same dots with the delays they have left.
  void copyInto(StaggeredDots& other) const {
    dots_.forEach([&](const Dot& dot) { other.add(dot.sprite, dot.joinsAt - clock_); });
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
    dots_.walk([&](Dot& dot) {
      bool goOn = true;
      if (dot.joined) {
        goOn = moving(dot);
      } else if (engine::phaseOver(clock_, dot.joinsAt)) {
        dot.joined = true;
        goOn = joining(dot);
      }
      return goOn ? engine::WalkOn::Keep : engine::WalkOn::Stop;
    });
  }

  size_t size() const { return dots_.size(); }

 private:
  engine::HeldNodes<Dot, &Dot::sprite> dots_;
  double clock_ = 0;
};
