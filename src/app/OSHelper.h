#pragma once
// The app's data directory, as the platform names it.
#include <string>

class OSHelper {
 public:
  // The data directory up to and including its last "/" (the store appends
  // "game.db"); empty when the platform cannot say.
  static std::string getDatabasePath();
};
