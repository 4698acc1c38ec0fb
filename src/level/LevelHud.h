#pragma once
// The heads-up display around a level layer: pause button, level name, atom
// counter, pause menu, power-up button and menu, power-up icons. Its nodes are
// children of the level's scene (not of the shifted level layer), found again
// by the tags below.
namespace engine {
class Node;
class Scene;
}  // namespace engine

class LevelScene;

class LevelHud {
 public:
  static constexpr int kZ = 61;
  static constexpr int kIconZ = 62;

  static constexpr int kPauseButtonTag = 987;
  static constexpr int kLevelNameTag = 722;
  static constexpr int kAtomCounterTag = 723;
  static constexpr int kAtomIconTag = 8;
  static constexpr int kPauseMenuTag = 999;
  static constexpr int kPowerUpTitleTag = 997;
  static constexpr int kAtomTotalTag = 996;
  static constexpr int kPowerUpButtonTag = 988;
  static constexpr int kSpeedBoostIconTag = 718;
  static constexpr int kFreezeIconTag = 716;
  static constexpr int kSlowTimeIconTag = 717;
  static constexpr int kPowerUpMenuTag = 998;
  static constexpr int kPowerUpCostTag = 1102;
  // The sliders' name, value, glow, rail and thumb nodes.
  static constexpr int kFirstSliderTag = 701;
  static constexpr int kLastSliderTag = 715;

  static constexpr int kPowerUpCost = 100;
  // The HUD texts rest at this opacity and light up when an atom is collected.
  static constexpr int kRestingOpacity = 75;

  // Builds every HUD node onto `scene` in drawing order, the buttons calling
  // `level`'s handlers. The sliders are made by the level (they keep their
  // own state) between the pause menu and the power-up nodes.
  static void buildTop(engine::Scene* scene, LevelScene* level);
  static void buildPowerUps(engine::Scene* scene, LevelScene* level);
};
