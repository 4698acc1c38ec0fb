/*
 * Turns the command line into HostOptions in one pass from left to right, then makes the checks
 * that need the whole set of flags. Small parsers for numbers, sizes and levels do the text work
 * and answer true or false; parseHostOptions turns a false into the one-line message for the user.
 * The first problem ends the parse, so later arguments are not looked at. The help text is written
 * by hand beside the parser, and the two have to be changed together.
 */
#include "platform/HostOptions.h"

#include <charconv>
#include <sstream>

#include "platform/DataDirectory.h"
#include "platform/InputScript.h"

namespace platform {

namespace {

// Bounds each side for parseSize and is quoted in the --size error, so both follow a change here.
constexpr int kMaxSidePoints = 16384;

struct Device {
  const char* name;
  int width, height;
};

// The names --device accepts, matched exactly. deviceNames() builds the error texts from this
// table, but hostUsage() repeats names and sizes as plain text, so a new row needs a line there
// too.
constexpr Device kDevices[] = {
    {"phone", 480, 320},      {"phone-wide", 568, 320},   {"tablet", 1024, 768},
    {"tablet-wide", 1280, 800}, {"tablet-hd", 2048, 1536},
};

// The whole of `text` as an unsigned decimal number (no sign, no spaces).
template <typename Unsigned>
bool parseUnsigned(const std::string& text, Unsigned& out) {
  // Demanding a digit first also turns away empty text, such as the part before the x in "x640".
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: ec reports a number too large for the type, and ptr short of the end
  // means trailing characters. "12a" stops at the a and is refused, though `out` already holds 12,
  // so callers must not use it after a false.
  return ec == std::errc() && ptr == end;
}

// Splits at the first x of either case: "960x640" gives 960 and 640, while "960x640x2" fails
// because "640x2" is not wholly a number. The outputs are written only once both sides are valid,
// so a refused size leaves the earlier one in place.
bool parseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  unsigned w = 0, h = 0;
  if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
  // Checked while still unsigned, so the casts to int below cannot overflow.
  if (w < 1 || h < 1 || w > kMaxSidePoints || h > kMaxSidePoints) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// "1.3" gives zone 1, level 3. Both numbers must lie between 1 and 999, and a second dot fails
// since "3.2" is not a whole number.
bool parseLevelStart(const std::string& text, LevelStart& out) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return false;
  unsigned zone = 0, level = 0;
  if (!parseUnsigned(text.substr(0, dot), zone) || !parseUnsigned(text.substr(dot + 1), level)) return false;
  if (zone < 1 || level < 1 || zone > 999 || level > 999) return false;
  out.zone = static_cast<int>(zone);
  out.level = static_cast<int>(level);
  return true;
}

std::string deviceNames() {
  std::string names;
  for (const Device& device : kDevices) {
    if (!names.empty()) names += "|";
    names += device.name;
  }
  return names;
}

}  // namespace

HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
  HostOptionsResult result;
  HostOptions& options = result.options;
  // Set before the loop so that --resources simply overwrites it.
  options.resourcesDir = HALCYRA_DEFAULT_RESOURCES;

  // Returns a copy of the result. The options read so far stay in it, so a caller has to look at
  // the outcome before using them.
  auto fail = [&result](std::string message) {
    result.outcome = HostOptionsResult::Outcome::Error;
    result.error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Only arguments with two dashes are split, and at the first "=": "--log=a=b" has the value
    // "a=b", while "-h=1" stays whole and ends up as an unknown flag.
    if (flag.rfind("--", 0) == 0) {
      const size_t eq = flag.find('=');
      if (eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag.resize(eq);
      }
    }
    // Takes the flag's value, from "--flag=value" or the next argument.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      // Moves the loop's own index, so the value is not read again as a flag. The argument is
      // taken as it stands, even when it begins with a dash.
      out = args[++i];
      return true;
    };
    auto takesNoValue = [&] { return !inlineValue; };
    std::string v;

    if (flag == "-h" || flag == "--help") {
      // Ends the parse at once: a bad flag before --help is still reported, one after it is never
      // seen.
      result.outcome = HostOptionsResult::Outcome::ShowHelp;
      return result;
    } else if (flag == "--size") {
      if (!value(v)) return fail("--size needs a value: WxH in points, e.g. 960x640");
      if (!parseSize(v, options.width, options.height))
        return fail("--size " + v + ": expected WxH in points, W and H from 1 to " +
                    std::to_string(kMaxSidePoints) + ", e.g. 960x640");
    } else if (flag == "--device") {
      if (!value(v)) return fail("--device needs a value: " + deviceNames());
      bool known = false;
      for (const Device& device : kDevices) {
        if (v == device.name) {
          // Writes the same fields as --size, so whichever of the two flags comes last decides.
          options.width = device.width;
          options.height = device.height;
          known = true;
        }
      }
      if (!known) return fail("--device " + v + ": unknown device; expected " + deviceNames());
    } else if (flag == "--data-dir") {
      // The empty test catches "--data-dir=", where a value was given but holds nothing.
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      options.dataDir = v;
    } else if (flag == "--resources") {
      if (!value(v) || v.empty()) return fail("--resources needs a folder");
      options.resourcesDir = v;
    } else if (flag == "--search-path") {
      if (!value(v) || v.empty()) return fail("--search-path needs a folder");
      options.searchPaths.push_back(v);
    } else if (flag == "--headless" && takesNoValue()) {
      options.headless = true;
    } else if (flag == "--fixed-step" && takesNoValue()) {
      options.fixedStep = true;
    } else if (flag == "--frames") {
      if (!value(v)) return fail("--frames needs a number of frames");
      // Zero is refused because in HostOptions it stands for a run without a frame limit.
      if (!parseUnsigned(v, options.frames) || options.frames == 0 || options.frames > kMaxFrame)
        return fail("--frames " + v + ": expected a whole number of frames from 1 to " + std::to_string(kMaxFrame));
    } else if (flag == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      // The 32-bit type sets the range: 4294967296 does not fit and parseUnsigned refuses it.
      uint32_t seed = 0;
      if (!parseUnsigned(v, seed)) return fail("--seed " + v + ": expected a whole number from 0 to 4294967295");
      options.seed = seed;
    } else if (flag == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file");
      options.scriptPath = v;
    } else if (flag == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      options.recordPath = v;
    } else if (flag == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs a value: FRAME:FILE, e.g. 60:/tmp/shot.png");
      // The first colon ends the frame number, so the path may contain colons itself. In
      // "60:/tmp/shot.png" it is at index 2: frame 60, path from index 3. "60:" fails because
      // nothing follows the colon.
      const size_t colon = v.find(':');
      ScreenshotRequest shot;
      if (colon == std::string::npos || !parseUnsigned(v.substr(0, colon), shot.frame) || shot.frame == 0 ||
          shot.frame > kMaxFrame || colon + 1 == v.size())
        return fail("--screenshot " + v + ": expected FRAME:FILE with FRAME from 1 (the first frame) to " +
                    std::to_string(kMaxFrame) + ", e.g. 60:/tmp/shot.png");
      shot.path = v.substr(colon + 1);
      options.screenshots.push_back(shot);
    } else if (flag == "--log") {
      if (!value(v) || v.empty()) return fail("--log needs a file");
      options.logPath = v;
    } else if (flag == "--start") {
      if (!value(v)) return fail("--start needs a level: ZONE.LEVEL, e.g. 1.3");
      LevelStart start;
      if (!parseLevelStart(v, start)) return fail("--start " + v + ": expected ZONE.LEVEL with numbers from 1, e.g. 1.3");
      options.start = start;
    } else if (flag == "--mode") {
      if (!value(v)) return fail("--mode needs a value: easy|medium|hard");
      if (v != "easy" && v != "medium" && v != "hard") return fail("--mode " + v + ": expected easy, medium or hard");
      options.mode = v;
    } else if ((flag == "--headless" || flag == "--fixed-step") && inlineValue) {
      return fail(flag + " takes no value");
    } else if (flag.rfind("-", 0) == 0) {
      return fail("unknown flag " + flag + " (see --help)");
    } else {
      return fail("unexpected argument " + flag + " (see --help)");
    }
  }

  // Waits until all flags are read, since --frames may follow --screenshot. With --frames 30, a
  // screenshot of frame 60 is refused; frame 30 itself is allowed.
  for (const ScreenshotRequest& shot : options.screenshots) {
    if (options.frames != 0 && shot.frame > options.frames)
      return fail("--screenshot " + std::to_string(shot.frame) + ":" + shot.path + ": frame " +
                  std::to_string(shot.frame) + " comes after the last frame (--frames " +
                  std::to_string(options.frames) + ")");
  }

  // The loop refuses an empty --data-dir, so empty here means the flag was not given.
  if (options.dataDir.empty()) options.dataDir = defaultDataDirectory();
  return result;
}

// The device list, the default size and the number limits are literals here; only the resources
// folder comes from the build's setting.
std::string hostUsage() {
  std::ostringstream out;
  out << "Usage: halcyra [options]\n"
         "Runs Halcyra in a window, or headless (no display, no sound) for tests and captures.\n"
         "\n"
         "Screen\n"
         "  --size WxH               window size in points (default 960x640)\n"
         "  --device NAME            the screen of a device, in points: phone 480x320,\n"
         "                           phone-wide 568x320, tablet 1024x768, tablet-wide 1280x800,\n"
         "                           tablet-hd 2048x1536\n"
         "Files\n"
         "  --data-dir DIR           where the game keeps its database (default\n"
         "                           $XDG_DATA_HOME/halcyra, else ~/.local/share/halcyra;\n"
         "                           created when missing)\n"
         "  --resources DIR          the game's pictures, fonts, sounds and levels (default\n"
         "                           "
      << HALCYRA_DEFAULT_RESOURCES
      << ")\n"
         "  --search-path DIR        a folder searched before the resources, e.g. for your own\n"
         "                           level files; may be repeated (searched in the order given)\n"
         "Running\n"
         "  --headless               no window and no audio device; draws with the software\n"
         "                           renderer\n"
         "  --frames N               stop after N frames (N up to 1000000000000)\n"
         "  --fixed-step             every frame advances exactly 1/60 s (always so when\n"
         "                           headless)\n"
         "  --seed N                 seed of the random source, 0 to 4294967295\n"
         "  --start ZONE.LEVEL       start straight in a level, e.g. 1.3\n"
         "  --mode easy|medium|hard  the difficulty mode\n"
         "Input and output\n"
         "  --script FILE            play the input events of FILE (one a line, see docs/HOST.md)\n"
         "  --record FILE            write this session's input to FILE as a script that\n"
         "                           replays it (with --fixed-step)\n"
         "  --screenshot FRAME:FILE  save frame FRAME (1 = the first frame) as a PNG; may be\n"
         "                           repeated\n"
         "  --log FILE               write the log to FILE as well as to stderr\n"
         "  -h, --help               show this help\n"
         "\n"
         "A flag given twice keeps its last value (--search-path and --screenshot add up).\n"
         "Exit status: 0 after a normal end, 1 when the run failed (no window, the game did\n"
         "not start, a screenshot was not saved), 2 for bad flags or files that are missing,\n"
         "cannot be written or would be overwritten; nothing starts in that case.\n";
  return out.str();
}

}  // namespace platform
