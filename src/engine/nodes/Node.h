#pragma once
// The scene-graph node: a transform, children drawn by z-order, a tag to find
// them again, and a link to the scheduler and the action manager.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  Node();
  ~Node() override;

  // Nodes alive in the process, for leak checks over long runs (the soak).
  static long liveCount();

  // ---- hierarchy ----
  // A null child (a factory that failed) is logged as a warning and skipped,
  // so the screen goes on without that piece.
  void addChild(Node* child);
  void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  // With cleanup the child's actions and schedules stop, recursively.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void reorderChild(Node* child, int zOrder);
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  bool isRunning() const { return running_; }

  // ---- properties ----
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int getZOrder() const { return zOrder_; }
  // Only for a node without a parent; a child is moved with reorderChild.
  void setZOrder(int z) { zOrder_ = z; }
  // A plain pointer the node does not own.
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  // An engine object the node keeps alive: retained when set, released when
  // replaced or when the node goes.
  Ref* getUserObject() const { return userObject_; }
  void setUserObject(Ref* object) { assignRetained(userObject_, object); }

  Vec2 getPosition() const { return position_; }
  virtual void setPosition(Vec2 position) { position_ = position; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getAnchorPoint() const { return anchorPoint_; }
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPointInPoints() const;
  Size getContentSize() const { return contentSize_; }
  virtual void setContentSize(Size size);
  // Layers and scenes are placed by their origin, not by their anchor point.
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
  void setIgnoreAnchorPointForPosition(bool ignore);

  float getScale() const { return scaleX_; }  // meaningful when uniform
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
  virtual void setScaleX(float s) { scaleX_ = s; }
  virtual void setScaleY(float s) { scaleY_ = s; }
  // Degrees, clockwise on screen.
  float getRotation() const { return rotation_; }
  virtual void setRotation(float degrees) { rotation_ = degrees; }
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }

  // Opacity and colour are drawn only by sprites, labels and colour layers; they
  // never cascade to children. Kept here so that fades and tints apply to any node.
  virtual uint8_t getOpacity() const { return opacity_; }
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  virtual Color3B getColor() const { return color_; }
  virtual void setColor(Color3B color) { color_ = color; }

  // ---- geometry ----
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The content rectangle in the parent's coordinates.
  Rect boundingBox() const;

  // ---- actions ----
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // ---- scheduling ----
  // Per-frame update(dt), ordered by priority (lower first).
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt);
  // An interval timer; interval 0 means every frame. `key` names it for unschedule.
  // Seconds are doubles so long-running timers keep their phase.
  void schedule(const std::string& key, std::function<void(float)> callback, double interval = 0,
                unsigned repeat = kRepeatForever, double delay = 0);
  void scheduleOnce(const std::string& key, std::function<void(float)> callback, double delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllSelectors();
  static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // ---- life cycle ----
  // onEnter/onExit follow the node into and out of the running scene.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and schedules of this node and all its descendants.
  virtual void cleanup();

  // ---- drawing ----
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
  // Draws this node alone; `nodeToWorld` maps its content coordinates to the window.
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

 protected:
  void sortChildrenIfNeeded();

 private:
  template <typename Visit>
  void forEachChildSafely(Visit visit);
  void insertChild(Node* child, int zOrder);
  void detachChild(Node* child, size_t index, bool cleanup);

  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // retained
  bool childrenNeedSort_ = false;
  int tag_ = kInvalidTag;
  int zOrder_ = 0;
  uint64_t orderOfArrival_ = 0;
  void* userData_ = nullptr;
  Ref* userObject_ = nullptr;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  bool ignoreAnchorPointForPosition_ = false;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool running_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
};

}  // namespace engine
