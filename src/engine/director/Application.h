#pragma once
// The game's application object: the host creates one when its window (or
// headless surface) exists, calls the launch handler once, and the background
// and foreground handlers as the app loses and regains the screen.
#include <string>

namespace engine {

class Application {
 public:
  enum class Platform { Linux, Android };

  Application();
  virtual ~Application();
  static Application* shared();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  virtual void setAnimationInterval(double seconds);
  virtual std::string getCurrentLanguage() const;
  virtual Platform getTargetPlatform() const;
};

}  // namespace engine
