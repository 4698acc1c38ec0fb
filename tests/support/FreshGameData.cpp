#include "support/FreshGameData.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace gametest {

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

GameState GameState::of(const CGameData& data) {
  GameState state{};
  std::copy(std::begin(data.FontNumbers), std::end(data.FontNumbers), state.FontNumbers);
  state.MusicOn = data.MusicOn;
  state.SoundOn = data.SoundOn;
  state.GameMode = data.GameMode;
  state.LevelScore = data.LevelScore;
  state.LevelTime = data.LevelTime;
  state.CurrentLevel = data.CurrentLevel;
  state.CurrentWorld = data.CurrentWorld;
  state.Atoms = data.Atoms;
  state.AtomsKnown = data.AtomsKnown;
  state.AtomsHandedOver = data.AtomsHandedOver;
  state.CurrentPart = data.CurrentPart;
  state.MusicVolume = data.MusicVolume;
  state.SoundFXVolume = data.SoundFXVolume;
  state.LevelMusic = data.LevelMusic;
  state.ResourceDir = data.ResourceDir;
  state.Scale = data.Scale;
  state.EnemyCount = data.EnemyCount;
  state.KeysTotal = data.KeysTotal;
  state.KeysCollected = data.KeysCollected;
  state.InnerKeysTotal = data.InnerKeysTotal;
  state.InnerKeysCollected = data.InnerKeysCollected;
  state.LevelAtoms = data.LevelAtoms;
  state.PreviousAtoms = data.PreviousAtoms;
  state.Unseen = data.Unseen;
  state.MenuGridStartPage = data.MenuGridStartPage;
  std::copy(std::begin(data.LevelMenuPages), std::end(data.LevelMenuPages), state.LevelMenuPages);
  state.PtmRatio = data.PtmRatio;
  state.RewardsEnabled = data.RewardsEnabled;
  state.GameSpeed = data.GameSpeed;
  return state;
}

void GameState::applyTo(CGameData& data) const {
  std::copy(std::begin(FontNumbers), std::end(FontNumbers), data.FontNumbers);
  data.MusicOn = MusicOn;
  data.SoundOn = SoundOn;
  data.GameMode = GameMode;
  data.LevelScore = LevelScore;
  data.LevelTime = LevelTime;
  data.CurrentLevel = CurrentLevel;
  data.CurrentWorld = CurrentWorld;
  data.Atoms = Atoms;
  data.AtomsKnown = AtomsKnown;
  data.AtomsHandedOver = AtomsHandedOver;
  data.CurrentPart = CurrentPart;
  data.MusicVolume = MusicVolume;
  data.SoundFXVolume = SoundFXVolume;
  data.LevelMusic = LevelMusic;
  data.ResourceDir = ResourceDir;
  data.Scale = Scale;
  data.EnemyCount = EnemyCount;
  data.KeysTotal = KeysTotal;
  data.KeysCollected = KeysCollected;
  data.InnerKeysTotal = InnerKeysTotal;
  data.InnerKeysCollected = InnerKeysCollected;
  data.LevelAtoms = LevelAtoms;
  data.PreviousAtoms = PreviousAtoms;
  data.Unseen = Unseen;
  data.MenuGridStartPage = MenuGridStartPage;
  std::copy(std::begin(LevelMenuPages), std::end(LevelMenuPages), data.LevelMenuPages);
  data.PtmRatio = PtmRatio;
  data.RewardsEnabled = RewardsEnabled;
  data.GameSpeed = GameSpeed;
}

std::string GameState::describe() const {
  std::string text;
  auto line = [&text](const char* name, const std::string& value) {
    text += std::string(name) + " " + value + "\n";
  };
  for (int i = 0; i < 3; ++i) line("FontNumbers", std::to_string(FontNumbers[i]));
  line("MusicOn", std::to_string(MusicOn));
  line("SoundOn", std::to_string(SoundOn));
  line("GameMode", std::to_string(GameMode));
  line("LevelScore", std::to_string(LevelScore));
  line("LevelTime", number(LevelTime));
  line("CurrentLevel", std::to_string(CurrentLevel));
  line("CurrentWorld", std::to_string(CurrentWorld));
  line("Atoms", std::to_string(Atoms));
  line("AtomsKnown", std::to_string(AtomsKnown));
  line("AtomsHandedOver", std::to_string(AtomsHandedOver));
  line("CurrentPart", std::to_string(CurrentPart));
  line("MusicVolume", number(MusicVolume));
  line("SoundFXVolume", number(SoundFXVolume));
  line("LevelMusic", LevelMusic);
  line("ResourceDir", ResourceDir);
  line("Scale", number(Scale));
  line("EnemyCount", std::to_string(EnemyCount));
  line("KeysTotal", std::to_string(KeysTotal));
  line("KeysCollected", std::to_string(KeysCollected));
  line("InnerKeysTotal", std::to_string(InnerKeysTotal));
  line("InnerKeysCollected", std::to_string(InnerKeysCollected));
  line("LevelAtoms", std::to_string(LevelAtoms));
  line("PreviousAtoms", std::to_string(PreviousAtoms));
  line("Unseen", std::to_string(Unseen));
  line("MenuGridStartPage", std::to_string(MenuGridStartPage));
  for (int page : LevelMenuPages) line("LevelMenuPages", std::to_string(page));
  line("PtmRatio", number(PtmRatio));
  line("RewardsEnabled", std::to_string(RewardsEnabled));
  line("GameSpeed", number(GameSpeed));
  return text;
}

GameState freshGameState() {
  GameState state{};
  state.FontNumbers[0] = 1;
  state.FontNumbers[1] = 3;
  state.FontNumbers[2] = 4;
  state.MusicOn = true;
  state.SoundOn = true;
  state.GameMode = 13;
  state.Atoms = 300;  // the first start's gift
  state.AtomsKnown = true;
  state.MusicVolume = 1.0f;
  state.SoundFXVolume = 1.0f;
  state.ResourceDir = "IPhone/";
  state.Scale = 1.0f;
  state.Unseen = true;
  state.PtmRatio = 32.0f;
  state.GameSpeed = 1.0f;
  return state;
}

FreshGameData::FreshGameData() : found_(GameState::of(GameData)) { freshGameState().applyTo(GameData); }

FreshGameData::~FreshGameData() { found_.applyTo(GameData); }

}  // namespace gametest
