#pragma once
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionList.h"

namespace engine {

// Runs actions together on one node; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
 public:
  // Null when the list is empty or holds a null.
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  ~Spawn() override;

  double step(double dt) override;
  Spawn* clone() const override;
  const ActionList& getActions() const { return actions_; }

 private:
  explicit Spawn(const std::vector<FiniteTimeAction*>& actions);  // retains them
  void onStart() override;
  void onStop() override;

  ActionList actions_;
};

}  // namespace engine
