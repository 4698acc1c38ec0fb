/*
 * Keeps a tree of retained child nodes, places and draws them, and carries enter, exit and cleanup
 * events down it. The addChild overloads funnel into insertChild, which takes a reference, and the
 * remove functions into detachChild, which gives it back after the exit events. running_ links the
 * tree to the scheduler and the action manager: onEnter sets it and resumes the node's work,
 * onExit pauses that work and clears it. Reordering only marks the children unsorted; visit sorts
 * them before it draws, multiplying transforms from parent to child on the way.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/director/Scheduler.h"

namespace engine {
namespace {
// Children of equal z keep the order in which they were added.
uint64_t g_nextArrival = 1;
}  // namespace

Node* Node::create() { return autoreleased(new Node()); }

namespace {
// Relaxed order is enough: the number stands alone and no other data is published through it.
std::atomic<long> liveNodes{0};
}  // namespace

long Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

Node::Node() { liveNodes.fetch_add(1, std::memory_order_relaxed); }

Node::~Node() {
  liveNodes.fetch_sub(1, std::memory_order_relaxed);
  // The scheduler and the action manager retain their targets, so nothing of
  // theirs can still point here.
  for (Node* child : children_) {
    // A child retained elsewhere outlives this node, so its back pointer is cleared before the
    // reference goes. No exit or cleanup events are sent from here.
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  if (userObject_) userObject_->release();
}

// ---- hierarchy ----

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// Fills in the child's own tag; a null child still travels on to the full overload, which logs it.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    logAt(LogLevel::Warning, "Node: a null child (tag %d, z %d) was not added; did its factory fail?", tag,
          zOrder);
    return;
  }
  assert(child->parent_ == nullptr && "child already has a parent");
  // Where asserts are compiled out, a child that has a parent stays there, with its tag and z
  // untouched.
  if (child->parent_) return;
  child->tag_ = tag;
  insertChild(child, zOrder);
  // The parent's own enter events have already passed, so a late child gets both here, after it is
  // linked in.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->retain();
  child->zOrder_ = zOrder;
  // The stamp grows with each insertion, so among equal z the newest child sorts last and is drawn
  // on top.
  child->orderOfArrival_ = g_nextArrival++;
  child->parent_ = this;
  children_.push_back(child);
  childrenNeedSort_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  // From the back: what leaves is mostly what came last (a level's sparks
  // and path dots, among hundreds of older children).
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  if (it == children_.rend()) return;
  // Turns the reverse iterator into a forward index: for the last of 5 children, rend - it is 5,
  // giving index 4.
  detachChild(child, static_cast<size_t>(children_.rend() - it) - 1, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // The exit events and cleanup run while the child is still linked, so its handlers can still
  // reach the parent.
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // onExit may have changed the children (a child removing a sibling), so look again.
  if (index >= children_.size() || children_[index] != child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // A handler has already removed the child and dropped the list's reference; releasing again
    // would be one too many.
    if (it == children_.end()) return;
    index = static_cast<size_t>(it - children_.begin());
  }
  // Erasing keeps the others in order, so no new sort is needed.
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  // A fresh stamp moves the child behind its equals in the list, hence drawn after them, even when
  // zOrder is unchanged.
  child->orderOfArrival_ = g_nextArrival++;
  childrenNeedSort_ = true;
}

Node* Node::getChildByTag(int tag) const {
  // kInvalidTag is what untagged children carry, so searching for it would return an arbitrary one
  // of them.
  if (tag == kInvalidTag) return nullptr;
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

void Node::sortChildrenIfNeeded() {
  if (!childrenNeedSort_) return;
  // With (z, arrival) pairs (0, 1), (-1, 2), (0, 3) the result is (-1, 2), (0, 1), (0, 3).
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenNeedSort_ = false;
}

// ---- properties ----

void Node::setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; }
void Node::setContentSize(Size size) { contentSize_ = size; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

// ---- geometry ----

AffineTransform Node::nodeToParentTransform() const {
  const Vec2 anchor = getAnchorPointInPoints();
  float c = 1, s = 0;
  if (rotation_ != 0) {
    // Negated because a positive angle turns counterclockwise when y points up: 90 degrees gives c
    // = 0, s = -1, so the x axis ends up pointing down.
    const float radians = -rotation_ * kRadiansPerDegree;  // clockwise on screen
    c = std::cos(radians);
    s = std::sin(radians);
  }
  AffineTransform t;
  t.a = c * scaleX_;
  t.b = s * scaleX_;
  t.c = -s * scaleY_;
  t.d = c * scaleY_;
  Vec2 origin = position_;
  // Adding the anchor here cancels its subtraction below when the node is neither scaled nor
  // rotated, so position_ is then where the content's (0, 0) corner lands.
  if (ignoreAnchorPointForPosition_) origin += anchor;
  // Place the anchor point at the origin, then rotate and scale about it.
  t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
  // For a 100 x 50 node anchored at (0.5, 0.5) and placed at (200, 100), the translation is (150,
  // 75); at scale 2 it is (100, 50), so the anchor stays put.
  t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor is multiplied on the left, so the innermost transform applies first. Nothing is
  // cached; the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions ----

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // Passing !running_ lets an action be given to a node before it enters the scene; onEnter then
  // resumes it.
  ActionManager::shared().addAction(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) { ActionManager::shared().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }
void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::shared().getActionByTag(tag, this); }
size_t Node::numberOfRunningActions() const {
  return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void Node::scheduleUpdate(int priority) { Scheduler::shared().scheduleUpdate(this, priority, !running_); }
void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }
void Node::update(float dt) { (void)dt; }

void Node::schedule(const std::string& key, std::function<void(float)> callback, double interval,
                    unsigned repeat, double delay) {
  Scheduler::shared().schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, double delay) {
  // A repeat count of 0 in place of kRepeatForever makes this a single call after the delay.
  schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::shared().isScheduled(this, key); }
void Node::unscheduleAllSelectors() { Scheduler::shared().unscheduleAll(this); }

void Node::pauseSchedulerAndActions() {
  Scheduler::shared().pauseTarget(this);
  ActionManager::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  Scheduler::shared().resumeTarget(this);
  ActionManager::shared().resumeTarget(this);
}

// ---- life cycle ----

template <typename Visit>
void Node::forEachChildSafely(Visit visit) {
  // A child's handler may add or remove siblings, so walk a retained copy and
  // skip children that left meanwhile.
  std::vector<Node*> children = children_;
  // The whole copy is retained before the first visit, so no handler can destroy a child the loop
  // has yet to reach.
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    if (child->parent_ == this) visit(child);
    child->release();
  }
}

void Node::onEnter() {
  // Set before the walk: a child added by a handler meanwhile is missing from the copy, and
  // addChild enters it only if running_ is already true.
  running_ = true;
  forEachChildSafely([](Node* child) { child->onEnter(); });
  resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
  forEachChildSafely([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
  forEachChildSafely([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
  pauseSchedulerAndActions();
  running_ = false;
  forEachChildSafely([](Node* child) { child->onExit(); });
}

// Removal with cleanup set to false skips this, so work paused by onExit stays registered and
// resumes if the node enters again.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  forEachChildSafely([](Node* child) { child->cleanup(); });
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  // Hiding a node hides its whole subtree, since the children are reached only from here.
  if (!visible_) return;
  const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
  // Must come before the loops: the first one stops at the first child whose z is not negative.
  // With z of -1, 0 and 2, the order is -1, this node, 0, 2.
  sortChildrenIfNeeded();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
  draw(renderer, toWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  (void)renderer;
  (void)nodeToWorld;
}

}  // namespace engine
