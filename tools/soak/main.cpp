// halcyra_soak: the game headless in one process, playing every shipped level
// part in turn (drawn paths across the level, every frame drawn) until the
// time is up, and watching what a long session must not gain: resident
// memory (reported every minute), live nodes, cached textures, open file
// descriptors, and the bodies each part's world is built with.
//
// The first pass over the levels warms the caches (fonts, pictures, audio);
// every later pass must end with the node, texture and descriptor counts of
// the first, build each part with the same bodies, and stay within a small
// margin of its resident memory. Exit status 1 when one of them grows.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/PartPath.h"
#include "app/SQLiteDatabase.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "level/LevelScene.h"
#include "platform/DataDirectory.h"

#include "DrawnPath.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Defaults for the run; parseOptions overwrites only what the command line names. A passes value
// of 0 or less leaves the minutes in charge of when the run ends. HALCYRA_DEFAULT_RESOURCES has to
// come from the build as a string literal.
struct Options {
  double minutes = 60;
  int passes = 0;  // when set, stop after this many passes instead
  int framesPerPart = 900;
  int width = 480, height = 320;
  double memoryMarginMb = 4;
  std::string resources = HALCYRA_DEFAULT_RESOURCES;
};

// One playable piece of a level. path() serves three uses that must agree: the argument to
// LevelScene::scene, the key of the per-part maps in Soak, and, with ".xml" added, the file below
// the resource root.
struct Part {
  int zone, level, part;
  std::string path() const { return levelPartPath(zone, level, part); }
};

// One reading of everything that is watched. sample() fills it by position, so the order of the
// fields here must match the order of the values there.
struct Sample {
  long nodes = 0;
  size_t textures = 0;
  int fds = 0;
  double rssMb = 0;
};

void usage(FILE* out) {
  std::fprintf(out,
               "usage: halcyra_soak [--minutes M | --passes N] [--frames-per-part F] [--size WxH]\n"
               "                    [--resources DIR] [--memory-margin MB]\n"
               "  Plays every level part in the resources in turn, headless, for M minutes (default 60)\n"
               "  or N passes; F frames of 1/60 s per part (default 900). Reports resident memory, live\n"
               "  nodes, cached textures and open descriptors every minute and fails when they grow.\n");
}

// Fills o from the arguments and returns false once a message has been printed, which main turns
// into exit status 2. Values go through atoi and atof, so text that is not a number reads as 0:
// for --minutes that means a single pass.
bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i onto it, so that the loop's own ++i then
    // lands on the next option. Null means the command line ended first.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "halcyra_soak: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      usage(stdout);
      std::exit(0);
    } else if (a == "--minutes") {
      if (!(v = value("--minutes"))) return false;
      o.minutes = std::atof(v);
    } else if (a == "--passes") {
      if (!(v = value("--passes"))) return false;
      o.passes = std::atoi(v);
    } else if (a == "--frames-per-part") {
      if (!(v = value("--frames-per-part"))) return false;
      // At least 1, so zero, a negative number or plain text cannot give a part an empty or
      // negative length.
      o.framesPerPart = std::max(1, std::atoi(v));
    } else if (a == "--size") {
      // Both numbers must be read and be positive: "640x480" gives 640 and 480, while "640" alone
      // converts one number and is refused.
      if (!(v = value("--size")) || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
          o.height <= 0) {
        std::fprintf(stderr, "halcyra_soak: --size wants WxH\n");
        return false;
      }
    } else if (a == "--resources") {
      if (!(v = value("--resources"))) return false;
      o.resources = v;
    } else if (a == "--memory-margin") {
      if (!(v = value("--memory-margin"))) return false;
      o.memoryMarginMb = std::atof(v);
    } else {
      std::fprintf(stderr, "halcyra_soak: unknown option %s\n", a.c_str());
      usage(stderr);
      return false;
    }
  }
  return true;
}

// "L.P.xml" files inside numbered zone folders, in zone, level, part order.
std::vector<Part> shippedParts(const std::string& resources) {
  // An Adventures folder that is missing leaves the list empty instead of throwing, because the
  // iterator is given an error code; main then stops with status 2.
  std::vector<Part> parts;
  std::error_code error;
  for (const auto& zoneDir : fs::directory_iterator(resources + "/Adventures", error)) {
    if (!zoneDir.is_directory()) continue;
    const int zone = std::atoi(zoneDir.path().filename().c_str());
    // atoi gives 0 for a folder name that does not start with a number, so such folders are passed
    // over.
    if (zone <= 0) continue;
    for (const auto& file : fs::directory_iterator(zoneDir.path(), error)) {
      int level = 0, part = 0;
      char tail[8] = {0};
      // "3.2.xml" gives level 3, part 2 and the tail "xml". The tail holds 7 characters and its
      // terminator, enough for "3.2.xml.bak" to read as "xml.bak" and be turned down.
      if (std::sscanf(file.path().filename().c_str(), "%d.%d.%7s", &level, &part, tail) == 3 &&
          std::strcmp(tail, "xml") == 0 && level > 0 && part > 0)
        parts.push_back({zone, level, part});
    }
  }
  // Directory order is unspecified, so sorting is what makes the play order repeatable. It
  // compares numbers, not names: level 10 comes after level 9, not between 1 and 2.
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return std::tie(a.zone, a.level, a.part) < std::tie(b.zone, b.level, b.part);
  });
  return parts;
}

// Counts the entries of /proc/self/fd, leaving out "." and "..". Reading the folder opens a
// descriptor that lists itself, hence the one taken off. Without /proc the answer is 0.
int openDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    --count;  // the listing's own
  }
  return count;
}

// The second number in statm is the resident size in pages. With 4096-byte pages, 25600 of them
// make 100 MB. If the file can't be opened or read the result is 0.
double residentMb() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Sample sample() {
  return {engine::Node::liveCount(), engine::TextureCache::shared().count(), openDescriptors(), residentMb()};
}

// Size and modification time: enough to tell an edited level file.
std::string fileVersion(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  const auto time = fs::last_write_time(path, error).time_since_epoch().count();
  return std::to_string(size) + "@" + std::to_string(time);
}

// -1 stands for no scene, no level layer or no world, which keeps those cases apart from a world
// with 0 bodies. The cast also copes with a missing child, since dynamic_cast of null is null.
int bodiesOf(engine::Scene* scene) {
  if (!scene) return -1;
  auto* layer = dynamic_cast<LevelScene*>(scene->getChildByTag(LevelScene::kLevelLayerTag));
  return layer && layer->world ? layer->world->GetBodyCount() : -1;
}

// Owns the headless game and plays parts in it. setUp must succeed before run is called; run then
// goes through the parts with play, which advances the game through frame, and compares a sample
// at the end of each pass with that of the first. The options are copied, so the caller's object
// need not outlive this one.
class Soak {
 public:
  explicit Soak(const Options& o) : o_(o), path_(o.width, o.height) {}

  bool setUp() {
    // SDL reads the driver names when its video and audio start, so both must be set before
    // anything below starts them. The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/halcyra-soak-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    // Set only once the folder exists. The destructor takes an empty data_ to mean that there is
    // nothing to delete.
    data_ = pattern;
    setDataDirectory(data_);
    engine::setLogLevel(std::getenv("SOAK_LOG") ? engine::LogLevel::Info : engine::LogLevel::Error);
    engine::FileUtils::shared().setResourceRoot(o_.resources);
    engine::AudioEngine::shared().init(false);
    engine::Director& director = engine::Director::shared();
    director.setWinSize(engine::Size(static_cast<float>(o_.width), static_cast<float>(o_.height)));
    target_ = std::make_unique<engine::OffscreenTarget>(o_.width, o_.height);
    if (!target_->isValid()) return false;
    // The texture cache and the renderer both draw through the target's SDL renderer, so the
    // target has to exist and be valid first.
    engine::TextureCache::shared().setRenderer(target_->sdlRenderer());
    renderer_ = std::make_unique<engine::Renderer>(target_->sdlRenderer(),
                                                   engine::Size(static_cast<float>(o_.width), static_cast<float>(o_.height)), 1.0f);
    GameData.setDeviceSize(engine::Size(static_cast<float>(o_.width), static_cast<float>(o_.height)));
    GameData.GameMode = kGameModeMedium;
    // An empty scene gets the director running, so that play can treat each part, the first
    // included, as a replacement.
    director.runWithScene(engine::Scene::create());
    frame(1);
    return true;
  }

  // Deletes the temporary data folder and all in it, also when setUp failed after making it.
  // Errors are ignored, as a destructor must not throw.
  ~Soak() {
    std::error_code ignored;
    if (!data_.empty()) fs::remove_all(data_, ignored);
  }

  // Plays whole passes and returns the exit status. The sample after the first pass stays the
  // baseline throughout, so slow growth adds up: from 200 MB with a 4 MB margin, a gain of 1.5 MB
  // a pass gives 201.5, then 203, then fails at 204.5. A run of one pass has nothing to compare
  // and can't fail on these counts.
  int run(const std::vector<Part>& parts) {
    const auto start = Clock::now();
    auto nextReport = start + std::chrono::minutes(1);
    bool failed = false;
    Sample warm;
    for (int pass = 0;; ++pass) {
      for (const Part& part : parts) {
        play(part, pass);
        if (Clock::now() >= nextReport) {
          report(start, pass);
          // Steps from the planned time, not from now, so that reports don't drift. After a part
          // longer than a minute, the overdue reports follow one per part.
          nextReport += std::chrono::minutes(1);
        }
      }
      const Sample end = sample();
      std::printf("soak: pass %d done: rss %.1f MB, nodes %ld, textures %zu, fds %d\n", pass + 1, end.rssMb, end.nodes,
                  end.textures, end.fds);
      if (pass == 0) {
        warm = end;
      } else {
        // The |= evaluates grew even when failed is already set, so each kind of growth in a pass
        // gets its own line.
        failed |= grew("live nodes", warm.nodes, end.nodes);
        failed |= grew("cached textures", static_cast<long>(warm.textures), static_cast<long>(end.textures));
        failed |= grew("open descriptors", warm.fds, end.fds);
        if (end.rssMb > warm.rssMb + o_.memoryMarginMb) {
          std::printf("soak: FAIL resident memory grew from %.1f MB to %.1f MB (margin %.1f MB)\n", warm.rssMb, end.rssMb,
                      o_.memoryMarginMb);
          failed = true;
        }
      }
      std::fflush(stdout);
      const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60;
      // Tested only between passes, since samples compare only at the same point of the play
      // order. With 60 minutes and passes of 25, the run ends after the third, at 75 minutes.
      if (o_.passes > 0 ? pass + 1 >= o_.passes : minutes >= o_.minutes) break;
    }
    report(start, -1);
    failed = failed || bodiesChanged_;
    std::printf("soak: %s: %ld parts played, largest world %d bodies, peak rss %.1f MB\n", failed ? "FAILED" : "ok",
                played_, mostBodies_, peakRssMb_);
    return failed ? 1 : 0;
  }

 private:
  // Only growth counts; ending below the first pass is accepted. Prints its own failure line, so
  // the caller just collects the result.
  bool grew(const char* what, long before, long after) {
    if (after <= before) return false;
    std::printf("soak: FAIL %s grew from %ld to %ld over a pass\n", what, before, after);
    return true;
  }

  // Takes a fresh sample and prints it. Only the sign of pass matters: a negative one marks the
  // closing report.
  void report(Clock::time_point start, int pass) {
    const Sample now = sample();
    const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60;
    std::printf("soak: %5.1f min%s: rss %.1f MB, nodes %ld, textures %zu, fds %d, parts played %ld\n", minutes,
                pass < 0 ? " (end)" : "", now.rssMb, now.nodes, now.textures, now.fds, played_);
    std::fflush(stdout);
  }

  // Advances the game by count frames of a fixed 1/60 s, however long they really take, so a soak
  // runs as fast as the machine allows. The running scene is asked for after the tick, because the
  // tick may have changed it.
  void frame(int count) {
    engine::Director& director = engine::Director::shared();
    for (int i = 0; i < count; ++i) {
      director.tick(1.0 / 60);
      renderer_->beginFrame(engine::Color4B(0, 0, 0, 255));
      if (engine::Scene* running = director.getRunningScene()) running->visit(*renderer_, engine::AffineTransform::identity());
      renderer_->endFrame();
      director.endFrame();
      // Memory is read on every 60th frame of a call, starting with its first; the 0.0 used for
      // the others leaves the peak as it was.
      peakRssMb_ = std::max(peakRssMb_, i % 60 == 0 ? residentMb() : 0.0);
    }
  }

  // A drawn path every two seconds: down somewhere, a few moves, up.
  void play(const Part& part, int pass) {
    // The game's globals must name the part before its scene is built.
    GameData.CurrentWorld = part.zone;
    GameData.CurrentLevel = part.level;
    GameData.CurrentPart = part.part;
    engine::Director& director = engine::Director::shared();
    engine::Scene* level = LevelScene::scene(part.path());
    if (!level) {
      std::printf("soak: %s could not be built\n", part.path().c_str());
      return;
    }
    director.replaceScene(level);
    frame(2);
    // Taken after two frames and before any path is drawn, so that each pass counts the world at
    // the same moment.
    const int bodies = bodiesOf(director.getRunningScene());
    auto& known = bodiesAtStart_[part.path()];
    // A level file edited while the soak runs (a content build) is a new
    // level: its bodies are counted again rather than taken for a leak.
    const std::string version = fileVersion(o_.resources + "/" + part.path() + ".xml");
    std::string& seen = versions_[part.path()];
    // The first pass has no earlier version to compare with. Taking the new count as known here
    // also keeps the check below from failing for this pass.
    if (pass > 0 && version != seen) {
      std::printf("soak: %s changed on disk; its bodies are counted again\n", part.path().c_str());
      known = bodies;
    }
    seen = version;
    if (pass == 0) {
      known = bodies;
    } else if (known != bodies) {
      std::printf("soak: FAIL %s was built with %d bodies, %d in the first pass\n", part.path().c_str(), bodies, known);
      bodiesChanged_ = true;
    }
    // Starts at 2 for the frames already run, and each round counts as 120. With the default 900,
    // done goes 2, 122, ... 842, 962: eight paths, the last one finishing beyond the limit. A
    // limit of 2 or less draws none.
    for (int done = 2; done < o_.framesPerPart;) {
      path_.draw([this](int frames) { frame(frames); });
      frame(100);
      done += 120;
      // Bodies added during play only raise this figure for the summary; the check for change uses
      // the count at the start. A -1 never wins, as the maximum starts at 0.
      mostBodies_ = std::max(mostBodies_, bodiesOf(director.getRunningScene()));
    }
    // Between parts nothing of the level may stay behind.
    director.replaceScene(engine::Scene::create());
    // The order matters for the samples: the empty scene runs first, then the pool is drained of
    // what the level left in it, then pending saves are waited for, so that none of it is still
    // under way when a pass is measured.
    frame(2);
    engine::AutoreleasePool::shared().drain();
    if (GameData.Database) GameData.Database->WaitForPendingSaves();
    ++played_;
    if (std::getenv("SOAK_TRACE")) {
      const Sample after = sample();
      std::printf("soak: after %s: nodes %ld, textures %zu, fds %d, rss %.1f MB, running actions %zu\n",
                  part.path().c_str(), after.nodes, after.textures, after.fds, after.rssMb,
                  engine::ActionManager::shared().totalRunningActions());
    }
  }

  Options o_;
  DrawnPath path_;
  std::string data_;
  // Declared before renderer_ so that it is destroyed after it: the renderer draws through the SDL
  // renderer that the target supplies.
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::Renderer> renderer_;
  // Both maps are keyed by Part::path() and hold the body count to expect and the file version
  // last seen.
  std::map<std::string, int> bodiesAtStart_;
  std::map<std::string, std::string> versions_;
  bool bodiesChanged_ = false;
  int mostBodies_ = 0;
  long played_ = 0;
  double peakRssMb_ = 0;
};

}  // namespace

// Status 2 means that the run could not begin, through bad options or no level parts; 1 means a
// failed setup or growth; 0 means that nothing grew.
int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  options.resources = fs::absolute(options.resources).lexically_normal().string();
  const std::vector<Part> parts = shippedParts(options.resources);
  if (parts.empty()) {
    std::fprintf(stderr, "halcyra_soak: no level parts in %s/Adventures\n", options.resources.c_str());
    return 2;
  }
  Soak soak(options);
  if (!soak.setUp()) {
    std::fprintf(stderr, "halcyra_soak: the headless game could not be set up\n");
    return 1;
  }
  // The strings made for the last argument live until the whole call ends, so handing their
  // c_str() to printf is valid.
  std::printf("soak: %zu level parts, %d frames each, %dx%d, %s\n", parts.size(), options.framesPerPart,
              options.width, options.height,
              options.passes > 0 ? (std::to_string(options.passes) + " passes").c_str()
                                 : (std::to_string(options.minutes) + " minutes").c_str());
  std::fflush(stdout);
  return soak.run(parts);
}
