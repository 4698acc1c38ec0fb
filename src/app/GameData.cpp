/*
 * Fills the global game record from the store and the window size, and turns it back into saved
 * values as play goes on. setDeviceSize must run before the settings, atoms or screen values are
 * used, because the constructor leaves placeholders. The atom count has two states. A known count
 * is written whole, while an unknown one is written as amounts to add, until settleAtoms manages
 * to read the stored count.
 */
#include "app/GameData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <mutex>

#include "app/DesignMetres.h"
#include "app/GameMode.h"
#include "app/LevelAtoms.h"
#include "app/LevelResult.h"
#include "app/PictureSet.h"
#include "app/SQLiteDatabase.h"
#include "app/SaturatingCount.h"
#include "app/SettingRanges.h"
#include "app/StringFormat.h"
#include "app/ZoneLevels.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"

// Constructed before main, so its destructor runs after the exit handler that setDeviceSize
// registers later.
CGameData GameData;

namespace {

struct ScreenClass {
  // Ends with "/" because getResourcePath only joins it to the name.
  const char* resourceDir;
  // Small, medium and large, in the order of eFontSize.
  int fonts[3];
  // The scale the class's pictures were drawn for, relative to 480 x 320.
  float designNumerator;
};

// 480 times 4.2666669 is 2048, twice the tablet's 1024.
const ScreenClass kLargeTablet{"IPadHD/", {6, 7, 8}, 4.2666669f};
const ScreenClass kTablet{"IPad/", {4, 5, 6}, 2.1333330f};
const ScreenClass kPhone{"IPhone/", {1, 3, 4}, 1.0f};

// A stored number read as a finite value within the range its setting can
// take; other text ("nan", "inf", 3.4e38, a speed of 0) gives the default,
// with one warning. A read that failed gives the default too.
float storedNumber(SQLiteDatabase& store, const char* name, float fallback, float lowest, float highest) {
  std::string text;
  if (store.ReadVar(name, text) != VarRead::Found) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // An unmoved end pointer means no digits were read; "0.5x" still reads as 0.5. The range is
  // tested on the double, before narrowing to float.
  if (end != text.c_str() && std::isfinite(value) && value >= lowest && value <= highest)
    return static_cast<float>(value);
  engine::logAt(engine::LogLevel::Warning, "Stored %s \"%s\" is not a number from %g to %g; using %g", name,
                text.substr(0, 32).c_str(), static_cast<double>(lowest), static_cast<double>(highest),
                static_cast<double>(fallback));
  return fallback;
}

// This wait can give up while another process holds the file locked; the store's destructor then
// waits for the saves without a limit.
void waitForLevelSavesAtExit() {
  if (GameData.Database) GameData.Database->WaitForPendingSaves();
}

}  // namespace

CGameData::CGameData()
    : Database(new SQLiteDatabase()),
      FontNumbers{0, 0, 0},
      MusicOn(false),
      SoundOn(false),
      GameMode(kGameModeEasy),
      LevelScore(0),
      LevelTime(0),
      CurrentLevel(0),
      CurrentWorld(0),
      Atoms(0),
      CurrentPart(0),
      MusicVolume(0),
      SoundFXVolume(0),
      Scale(1.0f),
      EnemyCount(0),
      KeysTotal(0),
      KeysCollected(0),
      InnerKeysTotal(0),
      InnerKeysCollected(0),
      LevelAtoms(0),
      PreviousAtoms(0),
      Unseen(false),
      MenuGridStartPage(0),
      LevelMenuPages{},
      PtmRatio(kDesignPointsPerMetre),
      RewardsEnabled(false),
      GameSpeed(0) {}

CGameData::~CGameData() {
  delete Database;
  Database = nullptr;
}

void CGameData::setDeviceSize(engine::Size size) {
  // Must come before initGameData: with no open store every setting would fall back to its default
  // and the atom count would be unknown.
  Database->Init();
  // A save still running when main returns must finish while the log and the
  // rest of the process are intact; the handler is registered after the log
  // first ran, so it runs before the log is torn down.
  static std::once_flag exitHandler;
  std::call_once(exitHandler, [] { std::atexit(waitForLevelSavesAtExit); });
  initGameData();

  // Sorting the sides makes portrait and landscape windows give the same result.
  const int longer = static_cast<int>(size.width > size.height ? size.width : size.height);
  const int shorter = static_cast<int>(size.width > size.height ? size.height : size.width);
  const PictureSet set = pictureSetFor(longer, shorter);
  const ScreenClass& screen = set == PictureSet::LargeTablet ? kLargeTablet
                              : set == PictureSet::Tablet    ? kTablet
                                                             : kPhone;
  ResourceDir = screen.resourceDir;
  for (int i = 0; i < 3; ++i) FontNumbers[i] = screen.fonts[i];

  const float S = static_cast<float>(shorter);
  const float L = static_cast<float>(longer);
  // A 2048 x 1536 window starts at 1536 / 320 = 4.8. Its ratio of 0.75 is over 2 / 3, so the next
  // step divides by 360 instead and gives 4.2667, which is 2048 / 480.
  Scale = S / 320.0f;
  // Squarer than 3:2: the width limits, so the 480 x 320 design still fits.
  if (S / L > 0.66666669f) Scale = S / (((S / L) / 0.66666669f) * 320.0f);

  // Needs the final Scale. A 2048 x 1536 window gives 1; 1280 x 720 uses the tablet pictures at
  // Scale 2.25 and gives 2.1333 / 2.25, about 0.948.
  engine::Director::shared().setContentScaleFactor(screen.designNumerator / Scale);

  // The reference is bound to one of the three constants, not to a copy, so comparing addresses
  // identifies the class.
  if (&screen == &kPhone) {
    engine::log("Screen size is %f X %f ", size.width, size.height);
  } else {
    engine::log("Screen size is %f X %f Scale is %f", size.width, size.height, Scale);
  }
  PtmRatio = Scale * kDesignPointsPerMetre;
}

void CGameData::initGameData() {
  SoundOn = Database->GetVarAsBool("sound_on", true);
  MusicOn = Database->GetVarAsBool("music_on", true);
  MusicVolume = storedNumber(*Database, "music_volume", 1.0f, kVolumeLowest, kVolumeHighest);
  SoundFXVolume = storedNumber(*Database, "soundfx_volume", 1.0f, kVolumeLowest, kVolumeHighest);
  // The range admits 13 to 15 and the cast drops a fraction, so GameMode is one of the three
  // codes.
  GameMode =
      static_cast<int>(storedNumber(*Database, "game_mode", kGameModeEasy, kGameModeEasy, kGameModeHard));
  GameSpeed = storedNumber(*Database, "game_speed", 1.0f, kGameSpeedLowest, kGameSpeedHighest);
  RewardsEnabled = false;
  readAtoms();

  // The level's position, score and clock are not reset here.
  EnemyCount = 0;
  KeysTotal = 0;
  KeysCollected = 0;
  InnerKeysTotal = 0;
  InnerKeysCollected = 0;
  LevelAtoms = 0;
  PreviousAtoms = 0;
  Unseen = true;
  MenuGridStartPage = 0;
}

// If the store is locked, SetVar queues the write, so the field can be ahead of the file for a
// while.
void CGameData::put_MusicOn(bool on) {
  MusicOn = on;
  Database->SetVarAsBool("music_on", on);
}

void CGameData::put_SoundOn(bool on) {
  SoundOn = on;
  Database->SetVarAsBool("sound_on", on);
}

std::string CGameData::GetFontPath(eFontSize size) const {
  // The sizes start at 1 and the array at 0; a size outside the enum gets the small font.
  const int index = (size >= eFontSmall && size <= eFontLarge) ? size - 1 : 0;
  return string_format("Fonts/%d.fnt", FontNumbers[index]);
}

// Must match LevelResult::id(), under which the finished level is saved.
std::string CGameData::GetCurrentLevelID() const {
  return string_format("%d.%d", CurrentWorld, CurrentLevel);
}

std::string CGameData::GetCurrentGameMode() const {
  if (GameMode == kGameModeEasy) return "easy";
  if (GameMode == kGameModeHard) return "hard";
  // Any code other than easy and hard counts as medium.
  return "medium";
}

std::string CGameData::string_format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vstring_format(format, args);
  va_end(args);
  return text;
}

std::string CGameData::getResourcePath(const std::string& name) const { return ResourceDir + name; }

void CGameData::setLevelMenuPage(int index, int page) {
  if (index >= 0 && index < kLevelMenuPageCount) LevelMenuPages[index] = page;
}

int CGameData::getLevelMenuPage(int index) const {
  return (index >= 0 && index < kLevelMenuPageCount) ? LevelMenuPages[index] : 0;
}

void CGameData::startLevelMenuPagesOnce(int zones) {
  if (getLevelMenuPage(0) != 0) return;
  setLevelMenuPage(0, 1);
  // The table has room for zones 1 to 11; setLevelMenuPage drops higher ones.
  for (int zone = 1; zone <= zones; ++zone) setLevelMenuPage(zone, 0);
}

bool CGameData::IncrementLevel() {
  const engine::PlistValue zones = engine::readPlistFile(
      engine::FileUtils::shared().fullPathForFilename("Adventures.plist"));
  const int levels = zoneLevelCount(zones, CurrentWorld);
  // In a zone of 10 levels, level 9 moves on to 10 and level 10 returns false.
  if (levels < 0 || CurrentLevel >= levels) return false;
  CurrentLevel += 1;
  CurrentPart = 1;
  return true;
}

void CGameData::resetDatabase() { Database->Reset(); }

void CGameData::readAtoms() {
  std::string text;
  const VarRead read = Database->ReadVar("atoms", text);
  // A missing row still counts as known, with 0 atoms; only a failed read makes the count unknown.
  AtomsKnown = read != VarRead::Failed;
  AtomsHandedOver = 0;
  Atoms = 0;
  if (!AtomsKnown) {
    engine::logAt(engine::LogLevel::Warning,
                  "The atom count could not be read; atoms earned now are added to the stored count");
    return;
  }
  if (read == VarRead::Missing) return;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Digits too long for a long long saturate at its limits, so they are refused here as well.
  if (end == text.c_str() || value < 0 || value > INT_MAX) {
    engine::logAt(engine::LogLevel::Warning, "Stored atoms \"%s\" is not a count from 0 to %d; using 0",
                  text.substr(0, 32).c_str(), INT_MAX);
    return;
  }
  Atoms = static_cast<int>(value);
}

AtomsWrite CGameData::takeAtomsWrite() {
  if (AtomsKnown) return AtomsWrite(Atoms);
  // With 5 atoms earned the first save gets 5; at 8 the next gets 3. Spending makes the change
  // negative.
  const int earned = Atoms - AtomsHandedOver;
  AtomsHandedOver = Atoms;
  return AtomsWrite::change(earned);
}

LevelResult CGameData::takeLevelResult() {
  LevelResult result;
  result.zone = CurrentWorld;
  result.level = CurrentLevel;
  result.mode = GetCurrentGameMode();
  result.seconds = static_cast<int>(LevelTime);
  // Only the stars are capped; the currency in Atoms is not.
  result.stars = std::min(PreviousAtoms, kAtomsPerLevel);
  result.score = LevelScore;
  result.atoms = takeAtomsWrite();
  result.unseen = Unseen;
  return result;
}

void CGameData::storeAtoms() {
  if (!Database) return;
  if (AtomsKnown) {
    Database->SetVarAsInt("atoms", Atoms);
    return;
  }
  // The stored total cannot be seen from here, so the store adds the change to it in one
  // transaction.
  const AtomsWrite write = takeAtomsWrite();
  Database->AddToVarAsInt("atoms", write.value);
}

void CGameData::settleAtoms() {
  if (AtomsKnown || !Database) return;
  // Taken before readAtoms, which clears both counters. With 8 earned and 5 handed over, 3 remain;
  // a stored count of 305 that already includes the 5 becomes 308.
  const int notHandedOver = Atoms - AtomsHandedOver;
  readAtoms();
  if (AtomsKnown) {
    Atoms = saturatingAdd(Atoms, notHandedOver);
    engine::log("The atom count is read again: %d", Atoms);
  } else {
    // Still unknown: the remainder carries on as the new count with nothing handed over, so the
    // next save gets it once.
    Atoms = notHandedOver;
  }
}
