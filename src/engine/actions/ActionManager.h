#pragma once
// Runs every node's actions once per frame. Actions and their targets are
// retained while they run, so an action may remove or stop its own node.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
class Ref;

class ActionManager {
 public:
  static ActionManager& shared();

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Steps every unpaused action by dt seconds; finished actions are stopped and removed.
  void update(double dt);
  // Drops everything (tests, shutdown).
  void reset();

  size_t totalRunningActions() const;

 private:
  struct Entry;
  Entry* find(const Node* target) const;
  void compact();

  std::vector<Entry*> entries_;  // stepping order
  std::unordered_map<const Node*, Entry*> byTarget_;
  std::vector<Ref*> releasing_;  // compact()'s list, kept so a frame that ends an action allocates nothing
  int updating_ = 0;
  bool dirty_ = false;  // some entry holds removed or fresh slots
};

}  // namespace engine
