#pragma once
// GameData is one global record the game writes from everywhere, so a test
// that leaves a field changed changes the tests after it. FreshGameData gives
// each test the record of a game just launched and puts back what was there.
#include <string>

#include "app/GameData.h"

namespace gametest {

// Every field of a CGameData but the store it points to, as a plain value.
struct GameState {
  int FontNumbers[3];
  bool MusicOn, SoundOn;
  int GameMode, LevelScore;
  double LevelTime;
  int CurrentLevel, CurrentWorld, Atoms;
  bool AtomsKnown;
  int AtomsHandedOver, CurrentPart;
  float MusicVolume, SoundFXVolume;
  std::string LevelMusic, ResourceDir;
  float Scale;
  int EnemyCount, KeysTotal, KeysCollected, InnerKeysTotal, InnerKeysCollected, LevelAtoms, PreviousAtoms;
  bool Unseen;
  int MenuGridStartPage;
  int LevelMenuPages[CGameData::kLevelMenuPageCount];
  float PtmRatio;
  bool RewardsEnabled;
  float GameSpeed;

  static GameState of(const CGameData& data);
  void applyTo(CGameData& data) const;
  // One line per field, floats to the last bit: compares and shows the difference.
  std::string describe() const;
};

// A game launched on a 480 x 320 window over an empty store, before any
// screen: the phone's pictures and fonts, Scale 1, sound and music on at full
// volume, easy mode at speed 1, the first start's 300 atoms, no zone, level
// or part chosen, every other counter 0.
GameState freshGameState();

// Resets GameData to freshGameState() while alive, and the director's content
// scale factor, which the launch derives with it, to the 480 x 320 window's 1;
// puts back what it found when it goes. The store GameData points to is left
// as it is.
class FreshGameData {
 public:
  FreshGameData();
  ~FreshGameData();
  FreshGameData(const FreshGameData&) = delete;
  FreshGameData& operator=(const FreshGameData&) = delete;

 private:
  GameState found_;
  float foundContentScale_;
};

}  // namespace gametest
