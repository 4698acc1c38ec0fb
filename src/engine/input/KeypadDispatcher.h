#pragma once
// Hands the device's back and menu keys to the registered delegates: layers
// that enabled the key pad register while they are in the running scene.
//
// Every delegate hears the key, in registration order. A delegate that is a
// node hears it only while it belongs to the director's running scene, so
// during a fade transition (when the running scene is the fade itself) neither
// the outgoing nor the incoming screen reacts. A handler may replace the scene,
// end the director or remove delegates; a delegate removed during a dispatch
// hears nothing more of it, and a reference-counted one is retained while it
// is being called.
#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class KeypadDispatcher {
 public:
  KeypadDispatcher() = default;
  KeypadDispatcher(const KeypadDispatcher&) = delete;
  KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

  // A delegate added twice is kept once.
  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  void removeAllDelegates();
  bool hasDelegate(const KeypadDelegate* delegate) const;
  size_t delegateCount() const { return delegates_.size(); }

  // True when at least one delegate heard the key.
  bool dispatchBack();
  bool dispatchMenu();

  // Forgets every delegate (tests, shutdown).
  void reset() { removeAllDelegates(); }

 private:
  struct Entry {
    KeypadDelegate* delegate;
    bool removed;
  };
  enum class Key { Back, Menu };
  bool dispatch(Key key);
  static bool inRunningScene(KeypadDelegate* delegate);

  std::vector<std::shared_ptr<Entry>> delegates_;
};

}  // namespace engine
