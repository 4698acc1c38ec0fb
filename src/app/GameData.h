#pragma once
// Everything the game keeps in memory between screens: device metrics and the
// scale they imply, the user's settings, the difficulty mode, the position in
// the zone/level/part hierarchy, the atom currency and the counters of the
// level part being played. There is one instance, the global GameData; it is
// read and written only on the engine's thread. Level-result saves work on
// copied values and never touch it.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class SQLiteDatabase;
struct AtomsWrite;
struct LevelResult;

enum eFontSize { eFontSmall = 1, eFontMedium = 2, eFontLarge = 3 };

class CGameData : public engine::Ref {
 public:
  // Runs at library load: creates the store object but opens nothing and
  // touches no part of the engine.
  CGameData();
  // Closes the store once its background saves have finished.
  ~CGameData() override;

  // Start-up, once: opens the store, loads the settings, then fixes the
  // screen class, fonts, Scale, PtmRatio and the content scale factor.
  void setDeviceSize(engine::Size size);
  // Loads the settings and resets the level counters.
  void initGameData();

  bool get_MusicOn() const { return MusicOn; }
  bool get_SoundOn() const { return SoundOn; }
  // Set the field and store it at once.
  void put_MusicOn(bool on);
  void put_SoundOn(bool on);

  // How a save writes `Atoms`: the count, or while it is unknown (below) what
  // was earned since the last save, to be added to the stored count.
  AtomsWrite takeAtomsWrite();
  // The result of the level being finished, from the position, mode, clock
  // and counters (PreviousAtoms already holds every part's atoms, and is
  // saved as at most 3 stars). It takes the atoms' hand-over above, so it is
  // taken once per finished level.
  LevelResult takeLevelResult();
  // Stores `Atoms` at once (the power-ups).
  void storeAtoms();
  // Reads an unknown atom count again, once the saves queued so far are in;
  // the menus call it after waiting for them.
  void settleAtoms();

  // "Fonts/%d.fnt" with the bitmap font of this size for the screen class.
  std::string GetFontPath(eFontSize size) const;
  // "zone.level", e.g. "2.7": a level's key in the store.
  std::string GetCurrentLevelID() const;
  // "easy", "medium" or "hard": the mode's key in the store.
  std::string GetCurrentGameMode() const;

  static std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // ResourceDir followed by the name: a picture of this screen class.
  std::string getResourcePath(const std::string& name) const;

  // Entry 0 of the page memory is a set-up marker, entry z the page the level
  // menu of zone z last showed. Indices outside the table are ignored (read 0).
  void setLevelMenuPage(int index, int page);
  int getLevelMenuPage(int index) const;
  // On the first visit to a menu (slot 0 still 0): marks the visit in slot 0
  // and starts the page of zones 1..`zones` at 0. Later visits keep them.
  void startLevelMenuPagesOnce(int zones);

  // Moves to the next level of the current zone (reading "Adventures.plist"
  // afresh); false, changing nothing, after the zone's last level.
  bool IncrementLevel();

 private:
  // Atoms from the store, or unknown (AtomsKnown false, Atoms 0) when the read fails.
  void readAtoms();

 public:
  // Erases the stored progress and settings; the fields here stay as they are.
  void resetDatabase();

  static constexpr int kLevelMenuPageCount = 12;

  SQLiteDatabase* Database;
  int FontNumbers[3];
  bool MusicOn;
  bool SoundOn;
  int GameMode;
  int LevelScore;
  double LevelTime;
  int CurrentLevel;
  int CurrentWorld;
  int Atoms;
  // False while the stored atom count is unknown: its read at start-up failed
  // (another process held game.db locked). `Atoms` then counts from 0 what
  // was earned, and no save writes it over the stored count.
  bool AtomsKnown = true;
  // Of an unknown count: how much of `Atoms` the saves have been given.
  int AtomsHandedOver = 0;
  int CurrentPart;
  float MusicVolume;
  float SoundFXVolume;
  std::string LevelMusic;
  std::string ResourceDir;
  float Scale;
  int EnemyCount;
  int KeysTotal, KeysCollected;
  int InnerKeysTotal, InnerKeysCollected;
  int LevelAtoms;
  int PreviousAtoms;
  bool Unseen;
  int MenuGridStartPage;
  int LevelMenuPages[kLevelMenuPageCount];
  float PtmRatio;
  bool RewardsEnabled;
  float GameSpeed;
};

extern CGameData GameData;
