#pragma once
// The difficulty modes as GameData.GameMode, the store ("game_mode") and the
// level-play counters hold them: the codes are stored, so they never change.
constexpr int kGameModeEasy = 13;
constexpr int kGameModeMedium = 14;
constexpr int kGameModeHard = 15;

// Atoms a collected atom adds to the player's currency: 1 on easy, 2 on
// medium, 3 on hard.
constexpr int atomWorth(int gameMode) { return gameMode - 12; }
