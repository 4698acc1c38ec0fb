/*
 * Reads the known content gaps from a text file into kind-and-text pairs and answers lookups by
 * exact string comparison. The lookups build their key in the same form the reader stores, so the
 * two must change together. Reading stops at the first bad line with ok false, and the gaps
 * gathered before it stay in the result, so check ok before using the list.
 */
#include "ContentGaps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace levels {

namespace {

std::string levelId(int zone, int level) { return std::to_string(zone) + "." + std::to_string(level); }

bool has(const ContentGaps& gaps, const std::string& kind, const std::string& what) {
  for (const ContentGap& g : gaps.gaps)
    if (g.kind == kind && g.what == what) return true;
  return false;
}

}  // namespace

bool ContentGaps::missing(int zone, int level, const std::string& replayKind) const {
  // missing(1, 15, "drawn") looks for the text "1.15 drawn", the form the reader joins with one
  // space.
  return has(*this, "missing", levelId(zone, level) + " " + replayKind);
}

bool ContentGaps::overBudget(int zone, int level) const { return has(*this, "over-budget", levelId(zone, level)); }

bool ContentGaps::knownDifficulty(const std::string& report) const { return has(*this, "difficulty", report); }

ContentGaps readContentGaps(const std::string& contentDir) {
  ContentGaps result;
  const std::filesystem::path path = std::filesystem::path(contentDir) / "gaps.txt";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return result;
  std::ifstream in(path);
  if (!in) {
    result.ok = false;
    result.problem = path.string() + ": cannot be read";
    return result;
  }
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // A line holding just blanks is not skipped: its kind comes out empty and is reported as
    // unknown.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ContentGap gap;
    gap.line = lineNo;
    words >> gap.kind;
    if (gap.kind == "difficulty") {
      // Takes the rest of the line with its inner spaces, because knownDifficulty compares the
      // whole report.
      std::getline(words >> std::ws, gap.what);
    } else if (gap.kind == "missing") {
      std::string id, replayKind;
      words >> id >> replayKind;
      gap.what = id + " " + replayKind;
      if (id.empty() || (replayKind != "easy" && replayKind != "medium" && replayKind != "hard" &&
                         replayKind != "drawn")) {
        result.ok = false;
        result.problem = path.string() + ":" + std::to_string(lineNo) + ": missing Z.L easy|medium|hard|drawn";
        return result;
      }
    } else if (gap.kind == "over-budget") {
      // One word is taken, so a reason written after the id is ignored.
      words >> gap.what;
    } else {
      result.ok = false;
      result.problem = path.string() + ":" + std::to_string(lineNo) + ": unknown gap \"" + gap.kind + "\"";
      return result;
    }
    // Catches "difficulty" or "over-budget" with nothing after it; "missing" was already checked
    // above.
    if (gap.what.empty()) {
      result.ok = false;
      result.problem = path.string() + ":" + std::to_string(lineNo) + ": a gap names what it is";
      return result;
    }
    result.gaps.push_back(gap);
  }
  return result;
}

}  // namespace levels
