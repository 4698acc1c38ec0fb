#pragma once
// What the shipped content does not yet prove, written down in one file
// (content/gaps.txt) so every gap is in sight: a replay not made yet,
// a medium replay that still spends more than one power-up, a difficulty rule
// a zone still breaks. The content tests expect exactly these gaps: a gap that
// is filled, or one that is not listed, fails them.
//
//   missing Z.L easy|medium|hard|drawn   [why]
//   over-budget Z.L                      [why]
//   difficulty <the line levelstats reports, whole>
#include <string>
#include <vector>

namespace levels {

struct ContentGap {
  std::string kind;   // "missing", "over-budget" or "difficulty"
  std::string what;   // "1.15 drawn", "4.8" or the rule's line
  int line = 0;
};

struct ContentGaps {
  bool ok = true;
  std::string problem;  // why the file could not be read
  std::vector<ContentGap> gaps;

  bool missing(int zone, int level, const std::string& replayKind) const;
  bool overBudget(int zone, int level) const;
  bool knownDifficulty(const std::string& report) const;
};

// `contentDir` holds gaps.txt; no file means no gaps.
ContentGaps readContentGaps(const std::string& contentDir);

}  // namespace levels
