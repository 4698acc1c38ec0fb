#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (!delegate || hasDelegate(delegate)) return;
  delegates_.push_back(std::make_shared<Entry>(Entry{delegate, false}));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  for (auto& e : delegates_)
    if (e->delegate == delegate) e->removed = true;
  delegates_.erase(std::remove_if(delegates_.begin(), delegates_.end(),
                                  [](const std::shared_ptr<Entry>& e) { return e->removed; }),
                   delegates_.end());
}

void KeypadDispatcher::removeAllDelegates() {
  for (auto& e : delegates_) e->removed = true;
  delegates_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
  return std::any_of(delegates_.begin(), delegates_.end(),
                     [delegate](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
}

bool KeypadDispatcher::inRunningScene(KeypadDelegate* delegate) {
  const Node* node = dynamic_cast<const Node*>(delegate);
  if (!node) return true;
  const Node* root = node;
  while (root->getParent()) root = root->getParent();
  const Scene* running = Director::shared().getRunningScene();
  return running && root == running;
}

bool KeypadDispatcher::dispatch(Key key) {
  // A handler may remove delegates (its scene leaving) or add new ones (a scene
  // entering): work on a snapshot and skip entries removed meanwhile.
  const auto snapshot = delegates_;
  bool heard = false;
  for (const auto& e : snapshot) {
    if (e->removed || !inRunningScene(e->delegate)) continue;
    heard = true;
    // A layer that ends its own scene from its handler lives until the handler returns.
    Ref* ref = dynamic_cast<Ref*>(e->delegate);
    if (ref) ref->retain();
    if (key == Key::Back)
      e->delegate->keyBackClicked();
    else
      e->delegate->keyMenuClicked();
    if (ref) ref->release();
  }
  return heard;
}

bool KeypadDispatcher::dispatchBack() { return dispatch(Key::Back); }
bool KeypadDispatcher::dispatchMenu() { return dispatch(Key::Menu); }

}  // namespace engine
