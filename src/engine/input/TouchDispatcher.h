#pragma once
// Hands the host's touch events to the registered handlers, and is the one
// record of which touches are down: the host asks it before it passes an
// event on (`isTouchDown`), and keeps no list of its own.
//
// Targeted handlers are offered each new touch one at a time, in priority order
// (lower number first, equal priorities in registration order); one that
// returns true from touchBegan has claimed the touch and receives its moves and
// its end or cancel. A claiming handler that swallows keeps the touch from every
// handler after it. Standard handlers come after all targeted ones and receive,
// per event, the set of touches they were shown when those touches began.
//
// A handler only ever hears about touches whose begin it was offered, so a
// handler registered while a finger is already down does not get a move or an
// end without a begin.
//
// Handlers may be added or removed from inside a handler call. A handler added
// during an event is not offered that event; a removed one hears nothing more.
// A reference-counted handler (a layer) is retained while it is being called,
// so it may remove itself from the scene, or end the scene, from its handler.
//
// A touch is down from its begin to its end or cancel, whoever hears it. A
// begin for an id that is down is ignored, as is a move or an end of one that
// is not: no host sends them (its input follows the rules of the input
// scripts), so the first of its events stands.
//
// While dispatching is switched off (a scene transition), new touches are
// down but offered to no handler, ever. Switching it off cancels every touch
// in progress for its handlers: they get a cancel, so a pressed button lets go
// instead of firing during the transition; the touch stays down, heard by no
// handler, until it ends.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchDispatcher {
 public:
  // (touch id, position in view coordinates: window points, origin top left).
  using ViewPoints = std::vector<std::pair<int, Vec2>>;

  TouchDispatcher() = default;
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // A delegate registered twice keeps its first registration.
  void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
  // `delegate` is the delegate pointer given when adding, or a pointer to the
  // whole object that is the delegate; every registration of it goes.
  void removeDelegate(void* delegate);
  void removeAllDelegates();
  bool hasDelegate(void* delegate) const;

  // ---- entry points for the host ----
  void touchesBegan(const ViewPoints& idsAndViewPoints);
  void touchesMoved(const ViewPoints& idsAndViewPoints);
  void touchesEnded(const ViewPoints& idsAndViewPoints);
  void touchesCancelled(const ViewPoints& idsAndViewPoints);
  // Cancels every touch that is down: its handlers get a cancel and it is
  // down no more (the app lost the screen, so those fingers never end).
  void cancelAllTouches();

  bool isDispatchEvents() const { return dispatchEvents_; }
  void setDispatchEvents(bool dispatch);

  // Touches down right now, by id; null when the id is not down.
  Touch* touchById(int id) const;
  bool isTouchDown(int id) const { return touches_.count(id) != 0; }
  size_t activeTouchCount() const { return touches_.size(); }

  // Forgets every handler and touch and switches dispatching on (tests, shutdown).
  void reset();

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };

  struct Handler {
    StandardTouchDelegate* standard = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    void* delegate = nullptr;  // the pointer given when adding
    void* object = nullptr;    // the most derived object behind it
    Ref* ref = nullptr;        // the same object when it is reference counted
    int priority = 0;
    bool swallows = false;
    bool removed = false;
    std::vector<Touch*> tracked;  // touches this handler was shown at their begin

    bool tracks(const Touch* touch) const;
    void forget(const Touch* touch);
  };
  using HandlerList = std::vector<std::shared_ptr<Handler>>;

  static void insertByPriority(HandlerList& list, std::shared_ptr<Handler> handler);
  bool isRegistered(const HandlerList& list, const void* delegate) const;

  void begin(const ViewPoints& points);
  void update(const ViewPoints& points, Phase phase);
  // Sends a move, end or cancel of these touches to the handlers that track them.
  void deliver(const TouchSet& touches, Phase phase);
  void finishTouches(const TouchSet& touches);
  // Cancels every touch down for its handlers now, or once the handler on the
  // stack returns; `forget`: they are down no more.
  void requestCancel(bool forget);
  void cancelTracked();

  HandlerList targeted_;
  HandlerList standard_;
  std::unordered_map<int, Touch*> touches_;  // retained while down
  bool dispatchEvents_ = true;
  int dispatching_ = 0;
  bool cancelPending_ = false;
  bool forgetPending_ = false;  // the pending cancel ends the touches too
};

}  // namespace engine
