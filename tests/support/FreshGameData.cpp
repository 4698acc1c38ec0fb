/*
 * Copies the global GameData record into a plain GameState and back, so that a test can start from
 * known values and leave no trace. The guard object saves the record and the director's content
 * scale when it is built, writes the launch values over them, and restores both when it is
 * destroyed. The same copy routine serves saving, resetting and restoring, while describe turns a
 * state into text for comparison. The database pointer is never copied.
 */
#include "support/FreshGameData.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/DesignMetres.h"
#include "app/GameMode.h"
#include "engine/director/Director.h"

namespace gametest {

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, and floats widen to
// double exactly. A float 0.8 prints as 0.80000001192092896, so a difference in the last bit shows
// in the text.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// GameState names its fields as CGameData does, so one copy serves both ways.
template <typename From, typename To>
void copyState(const From& from, To& to) {
  // A field added to GameState must be added here and in describe as well; left out here, a test's
  // change to it would outlive the test, and left out there, a comparison would miss it.
  std::copy(std::begin(from.FontNumbers), std::end(from.FontNumbers), to.FontNumbers);
  to.MusicOn = from.MusicOn;
  to.SoundOn = from.SoundOn;
  to.GameMode = from.GameMode;
  to.LevelScore = from.LevelScore;
  to.LevelTime = from.LevelTime;
  to.CurrentLevel = from.CurrentLevel;
  to.CurrentWorld = from.CurrentWorld;
  to.Atoms = from.Atoms;
  to.AtomsKnown = from.AtomsKnown;
  to.AtomsHandedOver = from.AtomsHandedOver;
  to.CurrentPart = from.CurrentPart;
  to.MusicVolume = from.MusicVolume;
  to.SoundFXVolume = from.SoundFXVolume;
  to.LevelMusic = from.LevelMusic;
  to.ResourceDir = from.ResourceDir;
  to.Scale = from.Scale;
  to.EnemyCount = from.EnemyCount;
  to.KeysTotal = from.KeysTotal;
  to.KeysCollected = from.KeysCollected;
  to.InnerKeysTotal = from.InnerKeysTotal;
  to.InnerKeysCollected = from.InnerKeysCollected;
  to.LevelAtoms = from.LevelAtoms;
  to.PreviousAtoms = from.PreviousAtoms;
  to.Unseen = from.Unseen;
  to.MenuGridStartPage = from.MenuGridStartPage;
  to.PtmRatio = from.PtmRatio;
  to.RewardsEnabled = from.RewardsEnabled;
  to.GameSpeed = from.GameSpeed;
  std::copy(std::begin(from.LevelMenuPages), std::end(from.LevelMenuPages), to.LevelMenuPages);
}

}  // namespace

GameState GameState::of(const CGameData& data) {
  GameState state{};
  copyState(data, state);
  return state;
}

void GameState::applyTo(CGameData& data) const { copyState(*this, data); }

std::string GameState::describe() const {
  std::string text;
  // Ends every entry with a line break, so two descriptions can be compared line by line.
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
  // All entries share one name, so their order in the text tells the pages apart.
  for (int page : LevelMenuPages) line("LevelMenuPages", std::to_string(page));
  line("PtmRatio", number(PtmRatio));
  line("RewardsEnabled", std::to_string(RewardsEnabled));
  line("GameSpeed", number(GameSpeed));
  return text;
}

GameState freshGameState() {
  // The braces zero every number and flag and leave the strings empty; only fields that start
  // otherwise are set below.
  GameState state{};
  state.FontNumbers[0] = 1;
  state.FontNumbers[1] = 3;
  state.FontNumbers[2] = 4;
  state.MusicOn = true;
  state.SoundOn = true;
  state.GameMode = kGameModeEasy;
  state.Atoms = 300;  // the first start's gift
  state.AtomsKnown = true;
  state.MusicVolume = 1.0f;
  state.SoundFXVolume = 1.0f;
  state.ResourceDir = "IPhone/";
  state.Scale = 1.0f;
  state.Unseen = true;
  state.PtmRatio = kDesignPointsPerMetre;
  state.GameSpeed = 1.0f;
  return state;
}

// The initialisers run before the body, so the found values are saved before the launch values
// overwrite them.
FreshGameData::FreshGameData()
    : found_(GameState::of(GameData)),
      foundContentScale_(engine::Director::shared().getContentScaleFactor()) {
  freshGameState().applyTo(GameData);
  engine::Director::shared().setContentScaleFactor(1.0f);
}

FreshGameData::~FreshGameData() {
  found_.applyTo(GameData);
  engine::Director::shared().setContentScaleFactor(foundContentScale_);
}

}  // namespace gametest
