#pragma once
#include "engine/nodes/Node.h"

namespace engine {

// The root of what the director shows: the size of the window, placed at its origin.
class Scene : public Node {
 public:
  static Scene* create();
  Scene();
};

}  // namespace engine
