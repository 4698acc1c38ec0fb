#pragma once
// The look setters of a node, called through the virtual lookup or, for a
// node whose class keeps the Node's own setters, directly, so that they
// inline. The drivers that set hundreds of dots a frame choose per node.
#include <cstdint>
#include <typeinfo>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

// True for a plain Node or Sprite: neither replaces the Node's look setters.
// A subclass may, so anything derived is false.
inline bool hasPlainLookSetters(const Node& node) {
  const std::type_info& type = typeid(node);
  return type == typeid(Node) || type == typeid(Sprite);
}

// Each sets `node` directly when `direct` (what hasPlainLookSetters said of
// it), else through the lookup: a well-predicted branch in place of an
// indirect call that cannot inline.
struct NodeLook {
  static void position(Node* node, bool direct, Vec2 value) {
    if (direct) node->Node::setPosition(value); else node->setPosition(value);
  }
  static void rotation(Node* node, bool direct, float value) {
    if (direct) node->Node::setRotation(value); else node->setRotation(value);
  }
  static void scale(Node* node, bool direct, float value) {
    if (direct) node->Node::setScale(value); else node->setScale(value);
  }
  static void opacity(Node* node, bool direct, uint8_t value) {
    if (direct) node->Node::setOpacity(value); else node->setOpacity(value);
  }
};

}  // namespace engine
