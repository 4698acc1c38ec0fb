#pragma once
// What the page tells the game between frames (the history's Back, the tab
// hidden or shown, a dialog's answer), through the exported functions below.
// Everything runs on the page's one thread; the host drains the inbox at the
// start of each turn, after the window's own input.
#include <functional>
#include <string>
#include <vector>

#include "platform/InputScript.h"

namespace platform::web {

// Moves the events the page sent since the last call to the end of `out`.
void takePageInput(std::vector<InputEvent>& out);

// Queues the notification that answers a confirmation; the host posts it at
// the start of the next turn, as the desktop's answers arrive.
void queueAnswer(const std::string& notification);
std::vector<std::string> takeAnswers();

// Called when the page sends the tab to the background: a hidden tab gets no
// more frames, so the host runs a turn at once to take the news.
void setWakeHandler(std::function<void()> wake);

}  // namespace platform::web

extern "C" {
// Back, as the device's back key.
void halcyra_back();
// The music pack is installed: a track the game asked for before it came
// starts now.
void halcyra_music_arrived();
// The tab was hidden (1) or shown again (0). Repeats of the same state are
// dropped, so the game sees each change once.
void halcyra_set_background(int hidden);
}
