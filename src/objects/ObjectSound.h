#pragma once
// The sound effects of level objects and characters: heard only while sound
// is on, always centred (pan 0), at the effect volume unless a quieter gain
// is asked for.
#include <functional>
#include <string>

namespace engine {
class Node;
}

// Plays `path` once at `pitch`, at the effect volume.
void playObjectSound(const std::string& path, float pitch);
// Plays `path` once at `pitch` and `gain`.
void playObjectSound(const std::string& path, float pitch, float gain);

// The buzz of a barrier being pressed: plays `path` now and, `repeatDelay`
// seconds later, calls `again` on `owner`, which decides whether to buzz
// once more. The wait is an action tagged `actionTag` on `owner`, so a new
// start replaces a repeat still waiting. Nothing at all while sound is off.
void playRepeatingSound(engine::Node* owner, const std::string& path, float pitch, float repeatDelay,
                        int actionTag, std::function<void(engine::Node*)> again);
