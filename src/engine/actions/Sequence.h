#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionList.h"

namespace engine {

// Runs actions one after another. Each step starts when the previous one ends
// (so a move-by starts from where the last move left the node) and gets the
// time the previous one left over in the same frame: instants fire in the frame
// their turn comes, and long chains do not drift.
class Sequence : public ActionInterval {
 public:
  // Null when the list is empty or holds a null (a failed factory call).
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;

  double step(double dt) override;
  Sequence* clone() const override;
  const ActionList& getActions() const { return actions_; }

 private:
  explicit Sequence(const std::vector<FiniteTimeAction*>& actions);  // retains them
  void onStart() override;
  void onStop() override;

  ActionList actions_;
  size_t current_ = 0;
};

// Checks the children of a composite: none may be missing. Logs and returns false otherwise.
bool isValidActionList(const char* action, const std::vector<FiniteTimeAction*>& actions);

}  // namespace engine
