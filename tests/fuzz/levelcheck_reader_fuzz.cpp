// tools/levelcheck's reader on arbitrary bytes, then the checker's rules on
// what it read: problems are collected, never thrown, and every problem names
// the file it belongs to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "LevelChecker.h"
#include "LevelFile.h"

namespace {
constexpr uint32_t kCheckOneIn = 16;

uint32_t contentHash(const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A name the reader understands (zone 1, level 2, part 1), so the part-door
  // and zone rules run too.
  const std::string path = fuzzing::scratch().write("Adventures/1/2.1.xml", data, size);
  const levels::LevelFile file = levels::readLevelFile(path);
  // The checker's rules (reachability over a grid of the design) cost far
  // more than the reading; they run on a fixed sample of the inputs (chosen
  // by content, so a finding replays) and the reader still sees millions.
  static const levels::Pictures pictures;
  std::vector<levels::Diagnostic> problems = file.problems;
  if (contentHash(data, size) % kCheckOneIn == 0) problems = levels::checkLevelFile(file, pictures);
  for (const levels::Diagnostic& d : problems) {
    if (d.file.empty()) __builtin_trap();
    (void)levels::describe(d);
  }
  return 0;
}
