#pragma once
// How a part's keys open its doors, counted the way the game counts them.
//
// Every key adds to a total: id 0 to the first group's, any other id to the
// inner group's, switches included. Collecting a crystal1 key or a key of id 0
// adds to the first group's count; collecting any other key adds to the inner
// count. When a count reaches its total exactly, the doors with the id of the
// key just collected open. Switches are never collected: each touch toggles
// the doors (and switches) of their id.
#include <set>
#include <string>
#include <vector>

#include "LevelFile.h"

namespace levels {

struct KeyGroup {
  explicit KeyGroup(const char* groupName) : name(groupName) {}

  const char* name;                       // "first" or "inner"
  int total = 0;                          // keys the game counts into the total
  std::vector<const Element*> collected;  // keys whose pick-up adds to the count
  int switchesInTotal = 0;                // switches counted in the total, never collected
  int firstGroupKeysInTotal = 0;          // inner total only: crystal1 keys of a non-zero id

  bool used() const { return total > 0 || !collected.empty(); }
  // The count can reach the total exactly at some pick-up.
  bool balances() const;
  // How many pick-ups it takes.
  int needed() const { return total; }
  std::set<int> idsOpened() const;  // ids of the keys that may complete the group
};

struct KeyGroups {
  KeyGroup first = KeyGroup("first");
  KeyGroup inner = KeyGroup("inner");
  std::vector<const Element*> switches;
};

KeyGroups countKeys(const LevelFile& file);

// Why a used group never opens anything, or empty when it does.
std::string whyGroupNeverOpens(const KeyGroup& group);

}  // namespace levels
