#pragma once
// Showing, hiding and blinking a node.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override;

 private:
  Show() = default;
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override;

 private:
  Hide() = default;
  void execute() override;
};

// Blinks `times` times over the duration: each blink is hidden for its first
// half and shown for its second. When it ends or is stopped the node gets back
// the visibility it had when the blink started.
class Blink : public ActionInterval {
 public:
  // Null for zero blinks.
  static Blink* create(double duration, unsigned times);
  Blink* clone() const override;

 private:
  Blink(double duration, unsigned times) : ActionInterval(duration), times_(times) {}
  void onStart() override;
  void onStop() override;
  void update(double t) override;

  unsigned times_;
  bool originalVisible_ = true;
};

}  // namespace engine
