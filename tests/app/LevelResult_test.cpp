// The level result taken at the exit door: what the save and the screen get.
#include "app/LevelResult.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/GameData.h"

namespace {

// A record standing at the given level and mode, with the other fields as the constructor leaves
// them; no store is opened.
std::unique_ptr<CGameData> finishedLevel(int zone, int level, int mode) {
  auto game = std::make_unique<CGameData>();
  game->CurrentWorld = zone;
  game->CurrentLevel = level;
  game->GameMode = mode;
  return game;
}

// Seconds are cut, not rounded, so 59.99 is saved as 59 and 0.5 as 0. Stars come from
// PreviousAtoms and stop at 3, so 5 is saved as 3.
TEST(LevelResult, TakesPositionModeClockAndCountersAsTheStoreKeepsThem) {
  struct Case {
    int zone, level, mode;
    double clock;
    int previousAtoms;
    const char* id;
    const char* modeName;
    int seconds, stars;
  } cases[] = {
      {1, 1, 13, 59.99, 0, "1.1", "easy", 59, 0},
      {2, 17, 14, 0.5, 3, "2.17", "medium", 0, 3},
      // Counted twice through a door back into an earlier part: saved as 3.
      {4, 30, 15, 120.0, 5, "4.30", "hard", 120, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto game = finishedLevel(c.zone, c.level, c.mode);
    game->LevelTime = c.clock;
    game->PreviousAtoms = c.previousAtoms;
    game->LevelScore = 7;
    // True for the hard case only, so both values of the mark are carried through.
    game->Unseen = c.mode == 15;
    game->Atoms = 321;
    const LevelResult result = game->takeLevelResult();
    EXPECT_EQ(result.id(), c.id);
    EXPECT_EQ(result.zone, c.zone);
    EXPECT_EQ(result.level, c.level);
    EXPECT_EQ(result.mode, c.modeName);
    EXPECT_EQ(result.seconds, c.seconds);
    EXPECT_EQ(result.stars, c.stars);
    EXPECT_EQ(result.score, 7);
    EXPECT_EQ(result.unseen, c.mode == 15);
    EXPECT_EQ(result.atoms.value, 321);
    // With the count known, the result holds the full total, which replaces the stored one.
    EXPECT_FALSE(result.atoms.isChange);
  }
}

// Taking a result also empties the count of earned atoms. The first result carries 4 and the
// second only the 2 earned after it; if the 4 stayed, the second would carry 6 and the store would
// add the first level's atoms twice.
TEST(LevelResult, AnUnknownAtomCountIsHandedOverOnceAsWhatWasEarned) {
  auto game = finishedLevel(1, 2, 14);
  game->AtomsKnown = false;
  game->Atoms = 4;
  const LevelResult first = game->takeLevelResult();
  EXPECT_TRUE(first.atoms.isChange);
  EXPECT_EQ(first.atoms.value, 4);
  game->Atoms += 2;
  const LevelResult second = game->takeLevelResult();
  EXPECT_TRUE(second.atoms.isChange);
  EXPECT_EQ(second.atoms.value, 2) << "only what the second level earned";
}

}  // namespace
