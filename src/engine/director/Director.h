#pragma once
// Runs one scene at a time, swaps scenes (optionally through a fade), and
// drives each frame: queued notifications, scheduled updates and actions
// (unless paused), then drawing, then the autorelease pool.
#include <cstdint>
#include <memory>

#include "engine/core/Geometry.h"

namespace engine {

class Scene;
class Renderer;
class TouchDispatcher;
class KeypadDispatcher;

class Director {
 public:
  static Director& shared();

  // ---- metrics ----
  // The window in points.
  Size getWinSize() const { return winSize_; }
  void setWinSize(Size size) { winSize_ = size; }
  // Pixels of a picture per point on screen.
  float getContentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(float factor) { contentScaleFactor_ = factor > 0 ? factor : 1.0f; }
  double getAnimationInterval() const { return animationInterval_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  bool isDisplayStats() const { return displayStats_; }
  void setDisplayStats(bool show) { displayStats_ = show; }

  // ---- scenes ----
  void runWithScene(Scene* scene);
  // Takes effect at the end of the current frame.
  void replaceScene(Scene* scene);
  // Fade to black over half the duration, swap, fade in; no input meanwhile.
  void replaceSceneWithFade(Scene* scene, float duration);
  Scene* getRunningScene() const { return runningScene_; }
  bool isInTransition() const;
  // Releases the scene and asks the host to stop.
  void end();
  bool hasEnded() const { return ended_; }

  // ---- pause and the animation loop ----
  // Paused: scheduled updates and actions stop; drawing and touches go on.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Stopped: the host draws no frames and runs no updates (the app is in the background).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // ---- the frame, called by the host ----
  // Advances the game by dt seconds: queued notifications, then (unless
  // paused) the running actions, then the nodes' updates and timers, then a
  // pending scene swap.
  void tick(double dt);
  void render(Renderer& renderer);
  // End of frame: drain the autorelease pool.
  void endFrame();
  uint64_t frameCount() const { return frames_; }
  double lastDeltaTime() const { return lastDelta_; }

  // The director's own input dispatchers; they live as long as it does.
  TouchDispatcher& touchDispatcher() { return *touchDispatcher_; }
  KeypadDispatcher& keypadDispatcher() { return *keypadDispatcher_; }

  // The one engine reset, used by the host when it shuts down and by the
  // test fixtures: ends the running scene, drops every action, schedule,
  // touch and key handler and touch in flight, drains the autorelease pool,
  // puts the dialogs, the address opener and the clocks back to their
  // headless defaults, and clears pause, animation and frame count.
  void reset();

 private:
  Director();
  ~Director();
  void setNextScene();

  std::unique_ptr<TouchDispatcher> touchDispatcher_;
  std::unique_ptr<KeypadDispatcher> keypadDispatcher_;

  Size winSize_{480, 320};
  float contentScaleFactor_ = 1.0f;
  double animationInterval_ = 1.0 / 60;
  bool displayStats_ = false;
  Scene* runningScene_ = nullptr;
  Scene* nextScene_ = nullptr;
  bool paused_ = false;
  bool animating_ = true;
  bool ended_ = false;
  uint64_t frames_ = 0;
  double lastDelta_ = 0;
};

}  // namespace engine
