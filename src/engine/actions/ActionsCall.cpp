/*
 * Builds instants from a stored function or a removal flag, which clone() copies and
 * ActionInstant::step() puts to work through execute().
 */
#include "engine/actions/ActionsCall.h"

#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

CallFunc* CallFunc::create(Function function) {
  if (!function) {
    logAt(LogLevel::Warning, "CallFunc: empty function");
    return nullptr;
  }
  return autoreleased(new CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const { return finishClone(new CallFunc(function_)); }

void CallFunc::execute() { function_(); }

CallFuncN* CallFuncN::create(Function function) {
  if (!function) {
    logAt(LogLevel::Warning, "CallFuncN: empty function");
    return nullptr;
  }
  return autoreleased(new CallFuncN(std::move(function)));
}

CallFuncN* CallFuncN::clone() const { return finishClone(new CallFuncN(function_)); }

// target_ goes in by value, so the function keeps its node pointer even if it stops this action
// and so clears target_.
void CallFuncN::execute() { function_(target_); }

CallFuncND* CallFuncND::create(Function function, void* data) {
  if (!function) {
    logAt(LogLevel::Warning, "CallFuncND: empty function");
    return nullptr;
  }
  return autoreleased(new CallFuncND(std::move(function), data));
}

// Clones share the data: only the pointer is copied, not what it points to.
CallFuncND* CallFuncND::clone() const { return finishClone(new CallFuncND(function_, data_)); }

void CallFuncND::execute() { function_(target_, data_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }

RemoveSelf* RemoveSelf::clone() const { return finishClone(new RemoveSelf(cleanup_)); }

// With clean-up this can stop the action and null target_, so nothing here reads it afterwards.
void RemoveSelf::execute() { target_->removeFromParent(cleanup_); }

}  // namespace engine
