/*
 * Registers the latest Application built as the shared one and supplies Linux defaults for the
 * frame interval, language and platform.
 */
#include "engine/director/Application.h"

#include <cstdlib>

#include "engine/director/Director.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}

Application::Application() { g_application = this; }

Application::~Application() {
  // An older application destroyed after a newer one was created must not clear the newer one's
  // registration.
  if (g_application == this) g_application = nullptr;
}

Application* Application::shared() { return g_application; }

void Application::setAnimationInterval(double seconds) { Director::shared().setAnimationInterval(seconds); }

std::string Application::getCurrentLanguage() const {
  // LANG looks like "de_DE.UTF-8"; the language is its first two letters.
  const char* lang = std::getenv("LANG");
  if (!lang || std::string(lang).size() < 2 || std::string(lang) == "C" || std::string(lang) == "POSIX")
    return "en";
  // For example, "de_DE.UTF-8" gives "de"; an unset LANG has already returned "en".
  return std::string(lang, 2);
}

Application::Platform Application::getTargetPlatform() const { return Platform::Linux; }

}  // namespace engine
