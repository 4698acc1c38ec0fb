#include "KeyGroups.h"

#include "Pictures.h"

namespace levels {

bool KeyGroup::balances() const {
  if (total < 1) return false;
  // The first group's count can pass its total (crystal1 keys of other ids add
  // to it); it opens on the pick-up that makes it equal. The inner count can
  // never pass its total, so every counted key must be collectable.
  return static_cast<int>(collected.size()) >= total;
}

std::set<int> KeyGroup::idsOpened() const {
  std::set<int> ids;
  for (const Element* key : collected) ids.insert(key->id);
  return ids;
}

KeyGroups countKeys(const LevelFile& file) {
  KeyGroups groups;
  for (const Element* key : file.all(ElementKind::Key)) {
    const bool isSwitch = isSwitchImage(key->image);
    KeyGroup& totalOf = key->id == 0 ? groups.first : groups.inner;
    totalOf.total += 1;
    if (isSwitch) {
      totalOf.switchesInTotal += 1;
      groups.switches.push_back(key);
      continue;
    }
    const bool firstKind = isFirstGroupImage(key->image);
    if (firstKind && key->id != 0) groups.inner.firstGroupKeysInTotal += 1;
    (firstKind || key->id == 0 ? groups.first : groups.inner).collected.push_back(key);
  }
  return groups;
}

std::string whyGroupNeverOpens(const KeyGroup& group) {
  if (!group.used() || group.balances()) return "";
  const std::string name = std::string("the ") + group.name + " key group";
  const int keys = static_cast<int>(group.collected.size());
  if (group.total == 0)
    return name + " has " + std::to_string(keys) +
           " key(s) but a total of 0 (only keys of id 0 make its total), so its count never equals the total";
  std::string why = name + " never opens: its total is " + std::to_string(group.total) + " but only " +
                    std::to_string(keys) + " key(s) count when collected";
  if (group.switchesInTotal > 0)
    why += "; the total also counts " + std::to_string(group.switchesInTotal) + " switch(es) of " +
           (std::string(group.name) == "first" ? "id 0" : "a non-zero id") + ", which are never collected";
  if (group.firstGroupKeysInTotal > 0)
    why += "; it also counts " + std::to_string(group.firstGroupKeysInTotal) +
           " crystal1 key(s) of a non-zero id, which count in the first group when collected";
  return why;
}

}  // namespace levels
