#pragma once
// Every change of screen, whoever asks for it (start-up, the level, the
// menus): the new scene fades in from black over 0.5 s. A scene that could not
// be built leaves the current screen where it is, with a log line.
namespace engine {
class Scene;
}

constexpr float kScreenFadeSeconds = 0.5f;

void showScreen(engine::Scene* scene);
