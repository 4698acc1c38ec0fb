// Compiled, never linked, by the test Layers.ObjectsCannotIncludeTheLevel with
// the include roots of halcyra_game_objects: what an object may include is
// found, the level is not.
#include "levelapi/LevelContext.h"

// Must stop the compile here.
#include "level/LevelScene.h"
