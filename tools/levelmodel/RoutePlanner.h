#pragma once
// Plans a run through a level on its geometry and writes it as an input
// script for the game (a 480 x 320 window): a drawn path, one touch point a
// frame, through every atom and key to the exit, through the doors once their
// keys or switches are reached, across portals, waiting at force fields until
// they are off and for drifting atoms to come by. Enemy orbs are frozen with
// the power-up (the store starts with atoms for three) and walked around.
#include <string>
#include <vector>

#include "Pictures.h"

namespace levels {

struct PlanOptions {
  double touchSpeed = 1.9;    // points per frame the touch moves along the path
  int firstFrame = 36;        // the level takes touches once it has faded in
  int clockOrigin = 20;       // estimated frame at which a part's clock starts
  int clockSlack = 25;        // how far the real origin may lie from the estimate, in frames
  int partChange = 95;        // frames from walking into a part door to the next part's first touch
  bool freezeEnemies = true;
  double enemyMargin = 3;     // points kept between the orb and a frozen enemy's body
};

struct Plan {
  bool ok = false;
  std::string problem;          // why no plan was found
  std::string script;           // the input script
  int frames = 0;               // the last frame the script uses
  std::vector<std::string> notes;
};

// `adventures` is the folder holding Z/L.P.xml.
Plan planLevel(const std::string& adventures, int zone, int level, const Pictures& pictures,
               const PlanOptions& options = {});

}  // namespace levels
