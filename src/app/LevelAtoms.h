#pragma once
// A level holds three atoms. A door back into an earlier part reloads that
// part's atoms, so a running count can pass this; what is shown and saved
// (the level's stars) never does.
constexpr int kAtomsPerLevel = 3;
