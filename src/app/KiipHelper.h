#pragma once
// Reward moments for the platform's reward service.
class KiipHelper {
 public:
  // `moment` names the achievement, e.g. "Playing Halcyra".
  static void saveMoment(const char* moment);
};
