// levelstats [--resources DIR] [--write DOCS | --check DOCS] CONTENT_DIR
// Measures every level of the zone table from its replays (content/replays/)
// and prints the difficulty table of each zone and whatever breaks the rule
// that difficulty rises within a zone. --write puts the tables into the
// generated section of DOCS (docs/LEVELS.md); --check fails when that section
// is not what the replays give or a zone breaks the rule.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ContentGaps.h"
#include "LevelStats.h"
#include "ZoneTable.h"

namespace {

const char* const kBegin = "<!-- difficulty table: made by levelstats from the replays; do not edit -->";
const char* const kEnd = "<!-- end of the difficulty table -->";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources, content, write, check;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc)
      resources = argv[++i];
    else if (a == "--write" && i + 1 < argc)
      write = argv[++i];
    else if (a == "--check" && i + 1 < argc)
      check = argv[++i];
    else if (content.empty() && !a.empty() && a[0] != '-')
      content = a;
    else {
      std::cerr << "usage: levelstats [--resources DIR] [--write DOCS | --check DOCS] CONTENT_DIR\n";
      return 2;
    }
  }
  if (content.empty()) {
    std::cerr << "usage: levelstats [--resources DIR] [--write DOCS | --check DOCS] CONTENT_DIR\n";
    return 2;
  }
  const levels::Pictures pictures(resources);
  const auto zones = levels::readZoneTable(content);
  if (zones.empty()) {
    std::cerr << "levelstats: no zone table in " << content << "\n";
    return 2;
  }
  std::ostringstream section;
  section << kBegin << "\n";
  std::vector<std::string> problems;
  for (const auto& [zone, count] : zones) {
    std::vector<levels::LevelMeasure> measures;
    for (int level = 1; level <= count; ++level)
      measures.push_back(levels::measureLevel(content, zone, level, pictures));
    section << "\n#### Zone " << zone << "\n\n" << levels::difficultyTable(measures);
    for (const std::string& p : levels::difficultyProblems(measures)) problems.push_back(p);
    for (const levels::LevelMeasure& m : measures)
      if (!m.measured)
        problems.push_back(std::to_string(zone) + "." + std::to_string(m.level) +
                           " has no medium or no drawn replay to measure");
  }
  section << "\n" << kEnd;
  std::cout << section.str() << "\n";
  // A rule broken or a replay missing that content/gaps.txt lists is
  // known and reported as such; a listed rule no longer broken is a problem.
  const levels::ContentGaps gaps = levels::readContentGaps(content);
  if (!gaps.ok) problems.push_back(gaps.problem);
  std::vector<std::string> unknown;
  for (const std::string& p : problems) {
    int zone = 0, level = 0;
    const bool unmeasured = p.find(" has no medium or no drawn replay to measure") != std::string::npos &&
                            std::sscanf(p.c_str(), "%d.%d", &zone, &level) == 2 &&
                            (gaps.missing(zone, level, "medium") || gaps.missing(zone, level, "drawn"));
    const bool known = unmeasured || gaps.knownDifficulty(p);
    std::cout << "levelstats: " << (known ? "(known, in gaps.txt) " : "") << p << "\n";
    if (!known) unknown.push_back(p);
  }
  for (const levels::ContentGap& gap : gaps.gaps)
    if (gap.kind == "difficulty" && std::find(problems.begin(), problems.end(), gap.what) == problems.end())
      unknown.push_back("gaps.txt:" + std::to_string(gap.line) + " lists a rule no longer broken: " + gap.what);
  problems = unknown;
  for (const std::string& p : problems)
    if (p.rfind("gaps.txt:", 0) == 0) std::cout << "levelstats: " << p << "\n";

  const std::string docs = !write.empty() ? write : check;
  if (docs.empty()) return problems.empty() ? 0 : 1;
  std::string text = slurp(docs);
  const auto begin = text.find(kBegin), end = text.find(kEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    std::cerr << "levelstats: " << docs << " has no generated difficulty section (" << kBegin << " ... "
              << kEnd << ")\n";
    return 1;
  }
  const std::string current = text.substr(begin, end + std::string(kEnd).size() - begin);
  if (!write.empty()) {
    text.replace(begin, current.size(), section.str());
    std::ofstream(docs, std::ios::binary) << text;
    std::cout << "levelstats: wrote the difficulty tables into " << docs << "\n";
    return problems.empty() ? 0 : 1;
  }
  if (current != section.str()) {
    std::cout << "levelstats: the difficulty tables in " << docs
              << " are not what the replays give; run levelstats --write " << docs << "\n";
    return 1;
  }
  return problems.empty() ? 0 : 1;
}
