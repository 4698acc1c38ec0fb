// A host running the engine's own test scene instead of the game, so the host's
// tests can check input, timing and drawing against a scene that never changes.
#include <memory>

#include "platform/Host.h"
#include "platform/enginehost/EngineTestScene.h"

int main(int argc, char** argv) {
  return platform::hostMain(argc, argv, [](const platform::HostOptions&) { return std::make_unique<platform::EngineTestApplication>(); });
}
