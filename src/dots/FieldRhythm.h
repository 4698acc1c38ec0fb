#pragma once
// The on/off rhythm of a force field, danced by its 31 dots. Every dot, once
// its turn has come, repeats for ever: switch the field on; pulse twice (1 s
// each: shrink by 0.1 and back, fade to 150 and to 200, rise by `Scale` and
// back, turn by its own random angle); fade out over 1 s; switch the field
// off; wait 3 s; fade to 200 over 1 s; switch the field on; pulse twice. The
// first dot sets the field's state; the others confirm it a little later.
//
// One action steps every dot of the field through that cycle, with the values
// the equivalent fades, scales, moves and turns would set, frame for frame,
// and the switches called at the same moments. Built from per-dot repeats of
// sequences and spawns, the rhythm of a few fields cost more than the rest of
// the level's frame.
#include <cstdint>

#include "dots/StaggeredDots.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/PhaseClock.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

class FieldRhythm : public engine::ActionInterval {
 public:
  static constexpr float kRestScale = 0.75f;
  static constexpr float kPulseShrink = 0.1f;
  static constexpr uint8_t kPulseLow = 150;
  static constexpr uint8_t kPulseHigh = 200;

  // What switching does to the field, given the dot that switches it.
  struct Switches {
    void (*on)(engine::Node* field, engine::Node* dot);
    void (*off)(engine::Node* field, engine::Node* dot);
  };

  // Autoreleased, with no dots yet. The switches go to `field`, which runs
  // the action.
  static FieldRhythm* create(engine::Node* field, Switches switches);
  // The same for a field whose RestoreContacts and RemoveContacts switch it
  // on and off.
  template <typename Field>
  static FieldRhythm* create(Field* field) {
    return create(
        field,
        Switches{[](engine::Node* f, engine::Node* dot) { static_cast<Field*>(f)->RestoreContacts(dot); },
                 [](engine::Node* f, engine::Node* dot) { static_cast<Field*>(f)->RemoveContacts(dot); }});
  }

  // `dot` joins the rhythm `delay` seconds from now (0: at once), taking the
  // rest scale and drawing its turn then. The rhythm holds the dot.
  void addDot(engine::Sprite* dot, double delay);
  size_t dotCount() const { return dots_.size(); }

  // Never finishes.
  double step(double dt) override;
  FieldRhythm* clone() const override;

  // The parts of one turn of the cycle.
  enum class Segment { SwitchOn, PulseDown, PulseUp, FadeOut, SwitchOff, Wait, FadeBack };

 private:
  FieldRhythm(engine::Node* field, Switches switches);

  struct Place {
    float scale = 0;         // the rest scale taken when it joined
    float spin = 0;          // degrees per pulse
    engine::PhaseWalk walk;  // round the cycle
    // What the segment started from.
    float fromScale = 0;
    uint8_t fromOpacity = 0;
    engine::Vec2 fromPosition;
    float fromRotation = 0;    // at the start of the pulse
    bool plainSprite = false;  // an engine::Sprite and nothing more derived
  };
  using Dot = StaggeredDots<Place>::Dot;
  class Cycle;

  void join(Dot& dot);

  engine::Node* field_;
  Switches switches_;
  StaggeredDots<Place> dots_;
};
