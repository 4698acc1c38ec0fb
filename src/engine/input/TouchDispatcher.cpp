#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Dispatch can re-enter (a handler's call-back feeding another event); only the
// outermost level runs work that was deferred until no handler is on the stack.
struct DispatchScope {
  explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
  ~DispatchScope() { --depth_; }
  int& depth_;
};

// Holds the touches of one event for the length of the event, so a handler that
// cancels or resets everything cannot free a touch still being delivered.
struct RetainedTouches {
  explicit RetainedTouches(const TouchSet& touches) : touches_(touches) {
    for (Touch* t : touches_) t->retain();
  }
  ~RetainedTouches() {
    for (Touch* t : touches_) t->release();
  }
  TouchSet touches_;
};

// Keeps a reference-counted handler alive for the length of one call.
struct KeepAlive {
  explicit KeepAlive(Ref* ref) : ref_(ref) {
    if (ref_) ref_->retain();
  }
  ~KeepAlive() {
    if (ref_) ref_->release();
  }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;
  Ref* ref_;
};
}  // namespace

bool TouchDispatcher::Handler::tracks(const Touch* touch) const {
  return std::find(tracked.begin(), tracked.end(), touch) != tracked.end();
}

void TouchDispatcher::Handler::forget(const Touch* touch) {
  tracked.erase(std::remove(tracked.begin(), tracked.end(), touch), tracked.end());
}

TouchDispatcher::~TouchDispatcher() {
  for (auto& entry : touches_) entry.second->release();
}

// ---- handlers ----

void TouchDispatcher::insertByPriority(HandlerList& list, std::shared_ptr<Handler> handler) {
  auto at = std::upper_bound(list.begin(), list.end(), handler->priority,
                             [](int priority, const std::shared_ptr<Handler>& h) { return priority < h->priority; });
  list.insert(at, std::move(handler));
}

bool TouchDispatcher::isRegistered(const HandlerList& list, const void* delegate) const {
  return std::any_of(list.begin(), list.end(), [delegate](const std::shared_ptr<Handler>& h) {
    return h->delegate == delegate || h->object == delegate;
  });
}

bool TouchDispatcher::hasDelegate(void* delegate) const {
  return delegate && (isRegistered(targeted_, delegate) || isRegistered(standard_, delegate));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
  if (!delegate) return;
  if (isRegistered(standard_, delegate)) {
    logAt(LogLevel::Warning, "TouchDispatcher: standard delegate %p is already registered", static_cast<void*>(delegate));
    return;
  }
  auto handler = std::make_shared<Handler>();
  handler->standard = delegate;
  handler->delegate = delegate;
  handler->object = dynamic_cast<void*>(delegate);
  handler->ref = dynamic_cast<Ref*>(delegate);
  handler->priority = priority;
  insertByPriority(standard_, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate) return;
  if (isRegistered(targeted_, delegate)) {
    logAt(LogLevel::Warning, "TouchDispatcher: targeted delegate %p is already registered", static_cast<void*>(delegate));
    return;
  }
  auto handler = std::make_shared<Handler>();
  handler->targeted = delegate;
  handler->delegate = delegate;
  handler->object = dynamic_cast<void*>(delegate);
  handler->ref = dynamic_cast<Ref*>(delegate);
  handler->priority = priority;
  handler->swallows = swallowsTouches;
  insertByPriority(targeted_, std::move(handler));
}

void TouchDispatcher::removeDelegate(void* delegate) {
  if (!delegate) return;
  for (HandlerList* list : {&targeted_, &standard_}) {
    for (auto& h : *list)
      if (h->delegate == delegate || h->object == delegate) h->removed = true;
    list->erase(std::remove_if(list->begin(), list->end(), [](const std::shared_ptr<Handler>& h) { return h->removed; }),
                list->end());
  }
}

void TouchDispatcher::removeAllDelegates() {
  for (HandlerList* list : {&targeted_, &standard_}) {
    for (auto& h : *list) h->removed = true;
    list->clear();
  }
}

void TouchDispatcher::reset() {
  removeAllDelegates();
  for (auto& entry : touches_) entry.second->release();
  touches_.clear();
  dispatchEvents_ = true;
  cancelPending_ = false;
  forgetPending_ = false;
}

Touch* TouchDispatcher::touchById(int id) const {
  auto it = touches_.find(id);
  return it == touches_.end() ? nullptr : it->second;
}

// ---- switching dispatch ----

void TouchDispatcher::setDispatchEvents(bool dispatch) {
  dispatchEvents_ = dispatch;
  if (dispatch) {
    cancelPending_ = forgetPending_;
    return;
  }
  requestCancel(false);
}

void TouchDispatcher::cancelAllTouches() { requestCancel(true); }

void TouchDispatcher::requestCancel(bool forget) {
  forgetPending_ = forgetPending_ || forget;
  // Inside a handler the current event finishes first; its touches are then
  // ended, and whatever is still down is cancelled.
  if (dispatching_ > 0)
    cancelPending_ = true;
  else
    cancelTracked();
}

void TouchDispatcher::cancelTracked() {
  const bool forget = forgetPending_;
  cancelPending_ = false;
  forgetPending_ = false;
  if (touches_.empty()) return;
  TouchSet all;
  all.reserve(touches_.size());
  for (auto& entry : touches_) all.push_back(entry.second);
  // Oldest first, so handlers hear the touches in a stable order.
  std::sort(all.begin(), all.end(), [](const Touch* a, const Touch* b) { return a->getID() < b->getID(); });
  RetainedTouches hold(all);
  {
    DispatchScope scope(dispatching_);
    deliver(all, Phase::Cancelled);
  }
  // The handlers heard their cancel and track them no more; only the host's
  // end or its own cancel makes a touch that is still down go.
  if (forget) finishTouches(all);
}

// ---- events from the host ----

void TouchDispatcher::touchesBegan(const ViewPoints& points) { begin(points); }
void TouchDispatcher::touchesMoved(const ViewPoints& points) { update(points, Phase::Moved); }
void TouchDispatcher::touchesEnded(const ViewPoints& points) { update(points, Phase::Ended); }
void TouchDispatcher::touchesCancelled(const ViewPoints& points) { update(points, Phase::Cancelled); }

void TouchDispatcher::begin(const ViewPoints& points) {
  TouchSet fresh;
  for (const auto& p : points) {
    if (touches_.count(p.first)) continue;  // down already, or the same id twice in one event
    Touch* touch = new Touch(p.first, p.second);
    touches_[p.first] = touch;
    fresh.push_back(touch);
  }
  // With dispatching off the touch is down, but no handler ever hears of it.
  if (fresh.empty() || !dispatchEvents_) return;

  RetainedTouches hold(fresh);
  {
    DispatchScope scope(dispatching_);
    TouchSet unswallowed;
    const HandlerList targeted = targeted_;
    for (Touch* touch : fresh) {
      bool swallowed = false;
      for (const auto& h : targeted) {
        if (h->removed) continue;
        bool claimed;
        {
          KeepAlive alive(h->ref);
          claimed = h->targeted->touchBegan(touch);
        }
        if (!claimed) continue;
        if (h->removed) continue;  // it unregistered itself while claiming
        h->tracked.push_back(touch);
        if (h->swallows) {
          swallowed = true;
          break;
        }
      }
      if (!swallowed) unswallowed.push_back(touch);
    }
    if (!unswallowed.empty()) {
      const HandlerList standard = standard_;
      for (const auto& h : standard) {
        if (h->removed) continue;
        // Record before the call: a handler may end its own tracking by unregistering.
        for (Touch* t : unswallowed) h->tracked.push_back(t);
        KeepAlive alive(h->ref);
        h->standard->touchesBegan(unswallowed);
      }
    }
  }
  if (dispatching_ == 0 && cancelPending_) cancelTracked();
}

void TouchDispatcher::update(const ViewPoints& points, Phase phase) {
  TouchSet touches;
  for (const auto& p : points) {
    Touch* touch = touchById(p.first);
    if (!touch || std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
    touch->moveTo(p.second);
    touches.push_back(touch);
  }
  if (touches.empty()) return;

  RetainedTouches hold(touches);
  {
    DispatchScope scope(dispatching_);
    deliver(touches, phase);
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) finishTouches(touches);
  if (dispatching_ == 0 && cancelPending_) cancelTracked();
}

void TouchDispatcher::deliver(const TouchSet& touches, Phase phase) {
  const HandlerList targeted = targeted_;
  for (Touch* touch : touches) {
    for (const auto& h : targeted) {
      if (h->removed || !h->tracks(touch)) continue;
      if (phase != Phase::Moved) h->forget(touch);
      KeepAlive alive(h->ref);
      switch (phase) {
        case Phase::Moved: h->targeted->touchMoved(touch); break;
        case Phase::Ended: h->targeted->touchEnded(touch); break;
        case Phase::Cancelled: h->targeted->touchCancelled(touch); break;
        case Phase::Began: break;
      }
    }
  }

  const HandlerList standard = standard_;
  for (const auto& h : standard) {
    if (h->removed) continue;
    TouchSet mine;
    for (Touch* t : touches)
      if (h->tracks(t)) mine.push_back(t);
    if (mine.empty()) continue;
    if (phase != Phase::Moved)
      for (Touch* t : mine) h->forget(t);
    KeepAlive alive(h->ref);
    switch (phase) {
      case Phase::Moved: h->standard->touchesMoved(mine); break;
      case Phase::Ended: h->standard->touchesEnded(mine); break;
      case Phase::Cancelled: h->standard->touchesCancelled(mine); break;
      case Phase::Began: break;
    }
  }
}

void TouchDispatcher::finishTouches(const TouchSet& touches) {
  for (Touch* touch : touches) {
    for (HandlerList* list : {&targeted_, &standard_})
      for (auto& h : *list) h->forget(touch);
    auto it = touches_.find(touch->getID());
    // A handler may already have ended it (a nested event or a reset).
    if (it != touches_.end() && it->second == touch) {
      touches_.erase(it);
      touch->release();
    }
  }
}

}  // namespace engine
