#pragma once
// Plans a run through a level on its geometry and writes it as an input
// script for the game (a 480 x 320 window): a path through every atom and key
// to the exit, through the doors once their keys or switches are reached,
// across portals, waiting at force fields until they are off, for drifting
// atoms to come by and for patrolling enemies to pass. Enemy orbs are frozen
// with the power-up only when no wait gets the orb past them, within a budget.
//
// Two ways of drawing: the robot's (one touch point a frame at the orb's
// speed, resting at turns and targets so the orb keeps up) and a player's
// (a few continuous strokes at a steady speed, the finger lifted only at a
// portal or to wait).
#include <string>
#include <vector>

#include "Pictures.h"
#include "app/GameMode.h"

namespace levels {

// The game's difficulty modes, by the numbers the game keeps.
enum class Mode { Easy = kGameModeEasy, Medium = kGameModeMedium, Hard = kGameModeHard };
const char* modeName(Mode mode);  // "easy", "medium", "hard"
bool modeFromName(const std::string& name, Mode& mode);

struct PlanOptions {
  Mode mode = Mode::Medium;
  int powerUps = 1;            // the most enemy freezes the plan may spend
  bool freezeAtStart = false;  // spend the first freeze as the part begins
  bool keepFrozen = false;     // freeze again each time the enemies would thaw on the way
  bool drawn = false;          // a player's strokes instead of the robot's path
  double drawSpeed = 200;      // points a second a drawn stroke moves
  double overshoot = 26;       // points a drawn stroke runs on past a target before it turns
  double touchSpeed = 1.9;     // points per frame the robot's touch moves along the path
  int firstFrame = 36;         // the level takes touches once it has faded in
  int clockOrigin = 20;        // estimated frame at which a part's clock starts
  int enemyClockOrigin = 5;    // frame at which the enemies of the first part set off (measured)
  int clockSlack = 25;         // how far the real origin may lie from the estimate, in frames
  int partChange = 95;         // frames from walking into a part door to the next part's first touch
  double enemyMargin = 3;      // points kept between the orb and a standing enemy's body
  double passMargin = 14;      // points kept between the orb and a moving enemy's body
  int orderSeed = 0;           // 0: always the nearest target next; else now and then another near one
  bool avoidSight = true;      // keep out of the enemies' sight, not only out of their way
  int longestWait = 900;       // frames the plan waits at most for a patrol to pass
};

struct Plan {
  bool ok = false;
  std::string problem;  // why no plan was found
  std::string script;   // the input script (after its "# frames" line)
  int frames = 0;       // the last frame the script uses
  int powerUps = 0;     // power-ups the script spends
  int strokes = 0;      // touches of the level (HUD buttons left out)
  std::vector<std::string> notes;
};

// `adventures` is the folder holding Z/L.P.xml.
Plan planLevel(const std::string& adventures, int zone, int level, const Pictures& pictures,
               const PlanOptions& options = {});

// The script file as written: "# frames N", then the plan's script.
std::string scriptFile(const Plan& plan);

}  // namespace levels
