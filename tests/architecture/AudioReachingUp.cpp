// Compiled, never linked, by the test Rooms.AudioCannotIncludeTheSceneGraph
// with the include roots the engine's audio room compiles with: the rooms it
// builds on are found, the scene graph is not.
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"

// Must stop the compile here.
#include "engine/nodes/Node.h"
