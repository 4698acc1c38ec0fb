/*
 * Checks how SDL events become the host's input events. Each test owns a translator for a 960 by
 * 640 window and feeds it one poll at a time; the results are compared as script lines. The
 * translator keeps state between polls: which touches are down, whether the app is in the
 * background and whether a dialog is open. The order of the calls within a test therefore matters.
 */
#include "platform/SdlInputTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::InputEvent;
using platform::SdlInputTranslator;

// By default this is the left button of mouse 0; the tests pass another button or device to show
// that it is ignored.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, and its finger
// ids can be any number.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

// Translates one poll's worth of events into script lines (frame 1).
std::string poll(SdlInputTranslator& translator, const std::vector<SDL_Event>& events) {
  std::vector<InputEvent> out;
  for (const SDL_Event& e : events) translator.translate(e, out);
  // Focus changes are settled here, after the poll's last event, so a loss that is made good
  // within the same poll leaves no trace.
  translator.finishPoll(out);
  std::string lines;
  for (const InputEvent& e : out) lines += platform::formatInputEvent(e) + "\n";
  return lines;
}

TEST(SdlInputTranslator, MouseIsTouchZeroWhileTheLeftButtonIsDown) {
  SdlInputTranslator t(960, 640);
  // Neither motion without a button nor the right button starts a touch.
  EXPECT_EQ(poll(t, {mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)}), "");
  // The last motion comes after the button was released, so it yields no line.
  EXPECT_EQ(poll(t, {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(15, 25),
                     mouseButton(SDL_MOUSEBUTTONUP, 16, 26), mouseMotion(30, 30)}),
            "1 down 10 20\n1 move 15 25\n1 up 16 26\n");
  // Mouse events that SDL makes up from a touch screen are not a second touch.
  EXPECT_EQ(poll(t, {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}), "");
}

TEST(SdlInputTranslator, FingersGetSmallIdsAndWindowPoints) {
  SdlInputTranslator t(960, 640);
  // Finger 9001 takes id 0, which is not printed, and finger 42 takes id 1. Positions are scaled
  // by the window: 0.5 x 960 = 480 and 0.25 x 640 = 160.
  EXPECT_EQ(poll(t, {finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 42, 0.1f, 1.0f),
                     finger(SDL_FINGERMOTION, 42, 0.2f, 0.5f), finger(SDL_FINGERUP, 9001, 0.5f, 0.25f)}),
            "1 down 480 160\n1 down 96 640 1\n1 move 192 320 1\n1 up 480 160\n");
  // The freed id 0 goes to the next finger; the mouse waits while a finger holds 0.
  EXPECT_EQ(poll(t, {finger(SDL_FINGERDOWN, 7, 0, 0), mouseButton(SDL_MOUSEBUTTONDOWN, 3, 3),
                     finger(SDL_FINGERMOTION, 555, 0, 0)}),
            "1 down 0 0\n");
}

TEST(SdlInputTranslator, BackKeysAndQuit) {
  SdlInputTranslator t(960, 640);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Three keys each give one back event. The repeat of a held Escape key gives none, so holding it
  // does not go back several times, and the A key has no meaning here.
  EXPECT_EQ(poll(t, {key(SDL_SCANCODE_ESCAPE), key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_BACKSPACE),
                     key(SDL_SCANCODE_AC_BACK), key(SDL_SCANCODE_A), quit}),
            "1 back\n1 back\n1 back\n1 quit\n");
}

TEST(SdlInputTranslator, BackgroundAndForegroundOnlyOnRealTransitions) {
  SdlInputTranslator t(960, 640);
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}), "") << "the app starts in the foreground";
  // Minimising also takes the focus away, but the two events together are one move to the
  // background.
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_LOST)}), "1 background\n");
  // A restored window does not bring the app back by itself; the focus has to return too.
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_RESTORED)}), "") << "still without the focus";
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}), "1 foreground\n");
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)}), "")
      << "lost and regained within one poll";
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_LOST)}), "1 background\n");
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}), "1 foreground\n");

  // Our own dialog box taking the focus is not the app leaving the screen,
  // even when the box closes before the focus comes back.
  t.setDialogOpen(true);
  // The loss of focus is excused because it happened while the dialog was open, and it stays
  // excused after the dialog closes. The empty poll that follows would otherwise report the app as
  // gone. Once the focus has come back, the next loss counts again.
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_LOST)}), "");
  t.setDialogOpen(false);
  EXPECT_EQ(poll(t, {}), "");
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}), "");
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_LOST)}), "1 background\n");
  // Minimised counts even while a dialog is open.
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}), "1 foreground\n");
  t.setDialogOpen(true);
  // A dialog box taking the focus does not minimise the window, so the dialog is no excuse here.
  EXPECT_EQ(poll(t, {window(SDL_WINDOWEVENT_MINIMIZED)}), "1 background\n");
}

}  // namespace
