#pragma once
// A level file's bytes judged before anything is built from them. Refused:
// a document type declaration (the only place an entity can be declared; one
// entity referenced a few thousand times in an attribute costs gigabytes to
// expand, and level files need none), more elements than LevelLimits.h
// allows, and positions far outside the design. Errors of the XML itself are
// not judged here: the loader reads up to the first one, as it always has.
#include <string>

namespace levelfile {

struct Screening {
  bool accepted = true;
  int line = 0;        // where the refused declaration or value stands; 0 for a count
  std::string reason;  // e.g. "24001 elements (1 player, 24000 wall); a part holds at most 400"
};

// `bytes` is the whole file; `name` is used for the parser's base address only.
Screening screenLevelFile(const std::string& bytes, const std::string& name);

}  // namespace levelfile
