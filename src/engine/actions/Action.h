#pragma once
// The base of every timed effect on a node. Time is kept in double seconds and
// each step reports the part of its dt it did not use, so a sequence hands the
// rest of a frame to its next step and long chains keep exact time.
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Binds the action to its target and resets its clock; may be called again to restart.
  virtual void startWithTarget(Node* target);
  // Called once when the action leaves the action manager (finished or stopped).
  virtual void stop();
  virtual bool isDone() const = 0;
  // Advances by dt seconds; returns the time left over once the action has
  // finished within this step (0 while it still runs).
  virtual double step(double dt) = 0;

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  // The child a composite's step reads first (null for a leaf): a hint for
  // the manager to fetch it early. It may be stale, never dangling: a
  // composite retains its children for its whole life.
  Action* getLeadChild() const { return leadChild_; }
  // True for every FiniteTimeAction, whose isDone() is a plain flag the
  // manager may read without the virtual call.
  bool isFiniteTime() const { return finiteTime_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;          // not retained: the action manager retains it
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
  Action* leadChild_ = nullptr;
  bool finiteTime_ = false;
};

}  // namespace engine
