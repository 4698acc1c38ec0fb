/*
 * Collects what the page reports between turns in one shared inbox: input events, dialog answers
 * and whether the tab is hidden. The exported functions and queueAnswer add to it, and
 * takePageInput and takeAnswers hand the queues over and leave them empty.
 */
#include "platform/web/PageInbox.h"

#include <emscripten.h>

#include <utility>

#include "engine/audio/AudioEngine.h"

namespace platform::web {

namespace {

struct Inbox {
  std::vector<InputEvent> events;
  std::vector<std::string> answers;
  std::function<void()> wake;
  bool hidden = false;
};

Inbox& inbox() {
  static Inbox shared;
  return shared;
}

void send(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  inbox().events.push_back(event);
}

}  // namespace

void takePageInput(std::vector<InputEvent>& out) {
  std::vector<InputEvent> events = std::move(inbox().events);
  inbox().events.clear();
  for (InputEvent& event : events) out.push_back(std::move(event));
}

void queueAnswer(const std::string& notification) { inbox().answers.push_back(notification); }

std::vector<std::string> takeAnswers() {
  std::vector<std::string> answers = std::move(inbox().answers);
  inbox().answers.clear();
  return answers;
}

void setWakeHandler(std::function<void()> wake) { inbox().wake = std::move(wake); }

}  // namespace platform::web

using platform::InputEvent;

extern "C" {

EMSCRIPTEN_KEEPALIVE void halcyra_back() { platform::web::send(InputEvent::Kind::Back); }

// Between turns, on the engine's thread like everything of the page's.
EMSCRIPTEN_KEEPALIVE void halcyra_music_arrived() { engine::AudioEngine::shared().retryMissingMusic(); }

EMSCRIPTEN_KEEPALIVE void halcyra_set_background(int hidden) {
  auto& box = platform::web::inbox();
  const bool nowHidden = hidden != 0;
  // The state starts as shown, so calls with 1, 1, 0 queue one Background and one Foreground, and
  // a first call with 0 queues nothing.
  if (nowHidden == box.hidden) return;
  box.hidden = nowHidden;
  platform::web::send(nowHidden ? InputEvent::Kind::Background : InputEvent::Kind::Foreground);
  // The event is queued before the wake, so the turn that the handler runs finds it in the inbox.
  if (nowHidden && box.wake) box.wake();
}

}  // extern "C"
