#pragma once
// Call-backs and self-removal: the instants that let a sequence talk back to
// the game. A call-back may stop its own action, start new actions on the
// node, or remove the node, even with clean-up.
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class Node;

// Calls a function without arguments.
class CallFunc : public ActionInstant {
 public:
  using Function = std::function<void()>;
  // Null for an empty function.
  static CallFunc* create(Function function);
  CallFunc* clone() const override;

 private:
  explicit CallFunc(Function function) : function_(std::move(function)) {}
  void execute() override;
  Function function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  using Function = std::function<void(Node*)>;
  static CallFuncN* create(Function function);
  CallFuncN* clone() const override;

 private:
  explicit CallFuncN(Function function) : function_(std::move(function)) {}
  void execute() override;
  Function function_;
};

// Calls a function with the node and a pointer fixed when the action is made.
// The pointer is passed as it is; keeping it alive is the caller's business.
class CallFuncND : public ActionInstant {
 public:
  using Function = std::function<void(Node*, void*)>;
  static CallFuncND* create(Function function, void* data);
  CallFuncND* clone() const override;

 private:
  CallFuncND(Function function, void* data) : function_(std::move(function)), data_(data) {}
  void execute() override;
  Function function_;
  void* data_;
};

// Takes the node out of its parent, by default with clean-up (its actions and
// schedules stop, so nothing after it in a sequence runs).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  RemoveSelf* clone() const override;

 private:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void execute() override;
  bool cleanup_;
};

}  // namespace engine
