// Level-result saves on background threads racing settings writes from the
// main thread. Also built alone under ThreadSanitizer (cmake/tsan_tests.cmake).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/LevelResultSupport.h"
#include "app/SQLiteDatabase.h"
#include "app/StoreTestSupport.h"

namespace {

TEST(StoreConcurrency, LevelSavesRaceSettingsWrites) {
  ScratchDataDirectory dir;
  SQLiteDatabase store;
  store.Init();
  ASSERT_TRUE(store.isOpen());

  constexpr int kLevels = 24;
  constexpr int kRepeats = 16;  // completions of one level, competing for the best result
  std::thread levelCompletions([&store] {
    for (int level = 1; level <= kLevels; ++level) {
      LevelResult result = levelResult(6, level, "medium");
      result.seconds = level;
      result.stars = level % 4;
      result.atoms = 300 + level;
      result.unseen = level % 2 == 0;
      store.SaveLevelResultAsync(result);
    }
    for (int k = 0; k < kRepeats; ++k) {
      LevelResult result = levelResult(7, 1, "hard");
      result.seconds = 100 + k;
      result.stars = k % 4;
      result.score = k;
      result.atoms = 500;
      store.SaveLevelResultAsync(result);
    }
  });

  constexpr int kWrites = 150;
  for (int i = 0; i < kWrites; ++i) {
    store.SetVarAsFloat("music_volume", static_cast<float>(i) / kWrites);
    store.SetVarAsBool("sound_on", i % 2 == 0);
    store.SetVar("game_speed", string_format("%.1f", 0.5 + (i % 10) / 10.0));
    // Stored with six decimals.
    EXPECT_NEAR(store.GetVarAsFloat("music_volume", -1.0f), static_cast<float>(i) / kWrites, 1e-6);
    EXPECT_EQ(store.GetVarAsBool("sound_on", i % 2 != 0), i % 2 == 0);
    store.GetLevelStarCount("6.1", "medium");
    store.IsLevelCompleted("7.1", "hard");
  }
  levelCompletions.join();
  store.WaitForPendingSaves();

  for (int level = 1; level <= kLevels; ++level) {
    const std::string id = string_format("6.%d", level);
    EXPECT_TRUE(store.IsLevelCompleted(id, "medium")) << id;
    EXPECT_EQ(store.GetLevelStarCount(id, "medium"), level % 4) << id;
    EXPECT_EQ(store.GetVarAsBool("level_" + id + "_unseen", false), level % 2 == 0) << id;
  }
  // The best of all competing completions survives, whatever their order.
  DatabaseReader reader(dir.databaseFile());
  const auto best = reader.rows("SELECT stars, score FROM level WHERE id = '7.1' AND mode = 'hard'");
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0], (std::vector<std::string>{"3", std::to_string(kRepeats - 1)}));

  // Saves land in the order they were made, each whole: the last one's atoms,
  // and one unseen increment for each even level, none lost.
  EXPECT_EQ(store.GetVarAsInt("atoms", 0), 500);
  EXPECT_EQ(store.GetVarAsInt("level_unseen_count", 0), kLevels / 2);
  EXPECT_NEAR(store.GetVarAsFloat("music_volume", -1.0f), static_cast<float>(kWrites - 1) / kWrites, 1e-6);
  EXPECT_FALSE(store.GetVarAsBool("sound_on", true));
  EXPECT_EQ(store.GetVar("game_speed", ""), "1.4");
}

// Many first-time unseen completions at once, from several threads: every one
// raises the counter exactly once.
TEST(StoreConcurrency, UnseenCountersAreNeverLost) {
  ScratchDataDirectory dir;
  SQLiteDatabase store;
  store.Init();
  ASSERT_TRUE(store.isOpen());
  constexpr int kThreads = 4, kLevelsEach = 6;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      for (int level = 1; level <= kLevelsEach; ++level) {
        LevelResult result = levelResult(t + 1, level, "easy");
        result.seconds = 10;
        result.stars = 3;
        result.atoms = 300;
        result.unseen = true;
        store.SaveLevelResultAsync(result);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  store.WaitForPendingSaves();
  EXPECT_EQ(store.GetVarAsInt("level_unseen_count", 0), kThreads * kLevelsEach);
}

}  // namespace
