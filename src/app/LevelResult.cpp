#include "app/LevelResult.h"

#include <algorithm>

#include "app/GameData.h"
#include "app/LevelAtoms.h"

std::string LevelResult::id() const { return CGameData::string_format("%d.%d", zone, level); }

LevelResult takeLevelResult(CGameData& game) {
  LevelResult result;
  result.zone = game.CurrentWorld;
  result.level = game.CurrentLevel;
  result.mode = game.GetCurrentGameMode();
  result.seconds = static_cast<int>(game.LevelTime);
  result.stars = std::min(game.PreviousAtoms, kAtomsPerLevel);
  result.score = game.LevelScore;
  result.atoms = game.takeAtomsWrite();
  result.unseen = game.Unseen;
  return result;
}
