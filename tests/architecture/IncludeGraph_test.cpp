// The include graph of src/: no circle, and the game's rooms below the level
// include only downward.
//
// A unit is a header and the source file of the same name ("objects/Door"
// for Door.h and Door.cpp); unit A uses unit B when either file of A
// includes B's header. A circle of units is what makes two files impossible
// to understand, build or test one without the other, even when no header
// includes itself: Player.cpp including LevelScene.h while LevelScene.cpp
// includes Player.h is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct IncludeGraph {
  // unit -> the units it uses
  std::map<std::string, std::set<std::string>> uses;
  // (unit, used unit) -> the first include line that makes the edge, for the report
  std::map<std::pair<std::string, std::string>, std::string> because;
  // every file and the headers it includes, paths relative to the root
  std::map<std::string, std::vector<std::string>> includes;
};

std::string unitOf(const std::string& file) { return fs::path(file).replace_extension().generic_string(); }

std::string roomOf(const std::string& file) { return file.substr(0, file.find('/')); }

// Quoted includes that name a file of the tree, from the root or beside the
// including file; system and library headers are not part of the graph.
IncludeGraph scan(const fs::path& root) {
  IncludeGraph graph;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    const std::string file = fs::relative(path, root).generic_string();
    std::vector<std::string>& included = graph.includes[file];
    graph.uses[unitOf(file)];
    std::ifstream in(path);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, include)) continue;
      std::string target = match[1].str();
      if (!fs::exists(root / target)) {
        const fs::path beside = fs::path(file).parent_path() / target;
        if (!fs::exists(root / beside)) continue;
        target = beside.lexically_normal().generic_string();
      }
      included.push_back(target);
      const std::string from = unitOf(file);
      const std::string to = unitOf(target);
      if (from == to) continue;
      if (graph.uses[from].insert(to).second) graph.because[{from, to}] = file + " includes " + target;
    }
  }
  return graph;
}

// The strongly connected groups of more than one unit (Tarjan), each sorted.
std::vector<std::vector<std::string>> circles(const IncludeGraph& graph) {
  struct State {
    const IncludeGraph& graph;
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    void visit(const std::string& unit) {
      index[unit] = low[unit] = next++;
      stack.push_back(unit);
      onStack.insert(unit);
      for (const std::string& used : graph.uses.at(unit)) {
        if (!graph.uses.count(used)) continue;
        if (!index.count(used)) {
          visit(used);
          low[unit] = std::min(low[unit], low[used]);
        } else if (onStack.count(used)) {
          low[unit] = std::min(low[unit], index[used]);
        }
      }
      if (low[unit] != index[unit]) return;
      std::vector<std::string> group;
      std::string member;
      do {
        member = stack.back();
        stack.pop_back();
        onStack.erase(member);
        group.push_back(member);
      } while (member != unit);
      if (group.size() > 1) {
        std::sort(group.begin(), group.end());
        found.push_back(group);
      }
    }
  } state{graph, {}, {}, {}, {}, {}};
  for (const auto& unit : graph.uses)
    if (!state.index.count(unit.first)) state.visit(unit.first);
  return state.found;
}

// One way round a group, from its first unit back to it, one include per step.
std::string describeCircle(const IncludeGraph& graph, const std::vector<std::string>& group) {
  const std::set<std::string> members(group.begin(), group.end());
  const std::string start = group.front();
  std::map<std::string, std::string> cameFrom;
  std::vector<std::string> frontier{start};
  std::string last;
  while (!frontier.empty() && last.empty()) {
    std::vector<std::string> next;
    for (const std::string& unit : frontier) {
      for (const std::string& used : graph.uses.at(unit)) {
        if (!members.count(used)) continue;
        if (used == start) {
          last = unit;
          break;
        }
        if (cameFrom.count(used)) continue;
        cameFrom[used] = unit;
        next.push_back(used);
      }
      if (!last.empty()) break;
    }
    frontier = next;
  }
  std::vector<std::string> path{start};
  for (std::string unit = last; unit != start; unit = cameFrom[unit]) path.insert(path.begin() + 1, unit);
  std::ostringstream out;
  out << group.size() << " units:";
  for (const std::string& unit : group) out << " " << unit;
  out << "\n  one way round:";
  for (size_t i = 0; i < path.size(); ++i) {
    const std::string& to = path[(i + 1) % path.size()];
    out << "\n    " << graph.because.at({path[i], to});
  }
  return out.str();
}

// The rooms of the game below the level, lowest first: a file in one of them
// includes its own room and the rooms before it, never a later one and never
// a room above the level. The build says the same with include roots
// (halcyra_game_objects); this names the file and line.
const std::vector<std::string> kRoomsBelowLevel = {"app", "physics", "dots", "levelapi", "objects", "characters"};
const std::set<std::string> kRoomsAboveObjects = {"level", "screens", "platform"};

std::vector<std::string> upwardIncludes(const IncludeGraph& graph) {
  std::vector<std::string> found;
  for (const auto& file : graph.includes) {
    const auto own = std::find(kRoomsBelowLevel.begin(), kRoomsBelowLevel.end(), roomOf(file.first));
    if (own == kRoomsBelowLevel.end()) continue;
    for (const std::string& target : file.second) {
      const std::string room = roomOf(target);
      const auto used = std::find(kRoomsBelowLevel.begin(), kRoomsBelowLevel.end(), room);
      if (kRoomsAboveObjects.count(room) || (used != kRoomsBelowLevel.end() && used > own))
        found.push_back(file.first + " includes " + target);
    }
  }
  return found;
}

// The circles still allowed, named by file so a move to another folder keeps
// the entry: a circle found is tolerated while all its units are within one
// entry. They are the engine's: an interface and its default, and the
// director, the hub that nodes, scheduling, input and drawing share (the
// engine's rooms declare that they lean on one another). Delete an entry
// when its circle is gone (the test says so); never add one.
const std::vector<std::pair<std::string, std::set<std::string>>> kCirclesBeingBroken = {
    {"the engine's dialogs", {"Dialogs", "HeadlessDialogBackend"}},
    {"the engine's nodes and their scheduling", {"ActionManager", "Node", "Scheduler"}},
    {"the engine's director, scenes, drawing and touches",
     {"Director", "KeypadDispatcher", "Renderer", "Scene", "SoftwareRasterizer", "Texture", "TextureCache",
      "Touch", "TouchDispatcher", "TransitionFade"}},
};

std::string fileName(const std::string& unit) { return fs::path(unit).filename().string(); }

bool withinEntry(const std::vector<std::string>& group, const std::set<std::string>& entry) {
  return std::all_of(group.begin(), group.end(),
                     [&](const std::string& unit) { return entry.count(fileName(unit)) > 0; });
}

// Two of the entry's units still in one circle, whatever else it holds.
bool stillCircling(const std::vector<std::string>& group, const std::set<std::string>& entry) {
  return std::count_if(group.begin(), group.end(),
                       [&](const std::string& unit) { return entry.count(fileName(unit)) > 0; }) >= 2;
}

fs::path sourceRoot() { return fs::path(HALCYRA_SOURCE_DIR) / "src"; }

// ---- the checks themselves, on a small tree with known faults ----------------

class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("halcyra-include-graph-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }
  fs::path root_;
};

TEST_F(PlantedTree, ACircleThroughSourceFilesIsFoundAndWalked) {
  // No header includes itself, yet the three units cannot be taken apart.
  write("level/Level.h", "#pragma once\n");
  write("level/Level.cpp", "#include \"level/Level.h\"\n#include \"objects/Door.h\"\n");
  write("objects/Door.h", "#pragma once\n#include <string>\n");
  write("objects/Door.cpp", "#include \"objects/Door.h\"\n#include \"characters/Player.h\"\n");
  write("characters/Player.h", "#pragma once\n");
  write("characters/Player.cpp", "  #  include \"level/Level.h\"\n");
  write("characters/Lone.h", "#pragma once\n#include \"Player.h\"\n");  // beside it, no circle
  const IncludeGraph graph = scan(root_);
  const std::vector<std::vector<std::string>> found = circles(graph);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], (std::vector<std::string>{"characters/Player", "level/Level", "objects/Door"}));
  EXPECT_EQ(describeCircle(graph, found[0]),
            "3 units: characters/Player level/Level objects/Door\n"
            "  one way round:\n"
            "    characters/Player.cpp includes level/Level.h\n"
            "    level/Level.cpp includes objects/Door.h\n"
            "    objects/Door.cpp includes characters/Player.h");
  EXPECT_EQ(graph.uses.at("characters/Lone"), std::set<std::string>{"characters/Player"});
}

TEST_F(PlantedTree, AnObjectReachingUpIsNamedWithItsInclude) {
  write("objects/Door.cpp", "#include \"level/Level.h\"\n#include \"physics/Body.h\"\n");
  write("objects/Atom.cpp", "#include \"characters/Player.h\"\n");
  write("characters/Player.cpp", "#include \"objects/Door.h\"\n");
  write("app/Start.cpp", "#include \"screens/Title.h\"\n");
  write("level/Level.h", "");
  write("physics/Body.h", "");
  write("characters/Player.h", "");
  write("objects/Door.h", "");
  write("screens/Title.h", "");
  std::vector<std::string> found = upwardIncludes(scan(root_));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"app/Start.cpp includes screens/Title.h",
                                             "objects/Atom.cpp includes characters/Player.h",
                                             "objects/Door.cpp includes level/Level.h"}));
}

// ---- the real tree ------------------------------------------------------------------

TEST(IncludeGraph, SrcHasNoCircleBeyondThoseBeingBroken) {
  const IncludeGraph graph = scan(sourceRoot());
  ASSERT_GT(graph.uses.size(), 100u) << "src/ was not found at " << sourceRoot();
  const std::vector<std::vector<std::string>> found = circles(graph);
  for (const std::vector<std::string>& group : found) {
    const bool tolerated = std::any_of(kCirclesBeingBroken.begin(), kCirclesBeingBroken.end(),
                                       [&](const auto& entry) { return withinEntry(group, entry.second); });
    EXPECT_TRUE(tolerated) << "an include circle of " << describeCircle(graph, group);
  }
  for (const auto& entry : kCirclesBeingBroken) {
    const bool stillThere = std::any_of(
        found.begin(), found.end(),
        [&](const std::vector<std::string>& group) { return stillCircling(group, entry.second); });
    EXPECT_TRUE(stillThere) << "the circle of " << entry.first << " is gone: delete its entry";
  }
}

TEST(IncludeGraph, ObjectsAndCharactersIncludeNothingAboveThem) {
  const IncludeGraph graph = scan(sourceRoot());
  for (const std::string& include : upwardIncludes(graph)) ADD_FAILURE() << include;
}

}  // namespace
