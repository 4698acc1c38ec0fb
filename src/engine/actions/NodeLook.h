#pragma once
// The look setters of a node, called through the virtual lookup or, for a
// node whose class keeps the Node's own setters, directly, so that they
// inline. The drivers that set hundreds of dots a frame choose per node.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace lookdetail {
// The class that declares the setter a member pointer was taken from: Node
// for one a class inherits, the class itself for one it declares (and so
// overrides or hides).
template <typename C>
C* declaredIn(void (C::*)(Vec2));
template <typename C>
C* declaredIn(void (C::*)(float));
template <typename C>
C* declaredIn(void (C::*)(uint8_t));
}  // namespace lookdetail

// True when `T` declares none of the setters NodeLook calls directly, so
// calling the Node's own skips nothing.
template <typename T>
constexpr bool keepsNodeLookSetters =
    std::is_same_v<decltype(lookdetail::declaredIn(&T::setPosition)), Node*>&&
        std::is_same_v<decltype(lookdetail::declaredIn(&T::setRotation)), Node*>&&
            std::is_same_v<decltype(lookdetail::declaredIn(&T::setScale)), Node*>&&
                std::is_same_v<decltype(lookdetail::declaredIn(&T::setOpacity)), Node*>;

// The exact classes NodeLook sets directly. Each must keep the Node's look
// setters: one given a setter of its own stops the build here rather than
// having it skipped without a word.
template <typename... Classes>
struct PlainLookClasses {
  static_assert(
      (keepsNodeLookSetters<Classes> && ...),
      "a class NodeLook sets directly declares a look setter of its own, which NodeLook would skip: "
      "take it off the list or leave the setter to the Node");
  static bool holds(const std::type_info& type) { return ((type == typeid(Classes)) || ...); }
};
using PlainLookNodes = PlainLookClasses<Node, Sprite>;

// True for a node whose exact class is on that list. A subclass may replace
// the setters, so anything derived is false.
inline bool hasPlainLookSetters(const Node& node) { return PlainLookNodes::holds(typeid(node)); }

// Each sets `node` directly when `direct` (what hasPlainLookSetters said of
// it), else through the lookup: a well-predicted branch in place of an
// indirect call that cannot inline.
struct NodeLook {
  static void position(Node* node, bool direct, Vec2 value) {
    if (direct)
      node->Node::setPosition(value);
    else
      node->setPosition(value);
  }
  static void rotation(Node* node, bool direct, float value) {
    if (direct)
      node->Node::setRotation(value);
    else
      node->setRotation(value);
  }
  static void scale(Node* node, bool direct, float value) {
    if (direct)
      node->Node::setScale(value);
    else
      node->setScale(value);
  }
  static void opacity(Node* node, bool direct, uint8_t value) {
    if (direct)
      node->Node::setOpacity(value);
    else
      node->setOpacity(value);
  }
};

}  // namespace engine
