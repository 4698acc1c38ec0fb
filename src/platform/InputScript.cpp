/*
 * Converts input events to and from script text, and records them to a file. The parser goes
 * through the text once, tracking which touches are down and whether the app is in the background,
 * and gives up at the first line that does not fit. Formatting uses the same table of event words
 * as parsing, and the recorder writes its lines through it. A recorder must be opened before it
 * records; after a failed write its file is closed and further events are dropped until the next
 * open.
 */
#include "platform/InputScript.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/FloatText.h"

namespace platform {

namespace {

using Kind = InputEvent::Kind;

struct KindName {
  Kind kind;
  const char* name;
};

// Read in both directions, so a kind missing here could not be parsed and would be written as "?".
// The parser's message for an unknown event lists the words separately and has to be kept in step.
constexpr KindName kKindNames[] = {
    {Kind::Down, "down"},         {Kind::Move, "move"},
    {Kind::Up, "up"},             {Kind::Back, "back"},
    {Kind::Background, "background"}, {Kind::Foreground, "foreground"},
    {Kind::Answer, "answer"},     {Kind::Quit, "quit"},
};

const char* kindName(Kind kind) {
  for (const KindName& entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  return "?";
}

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string current;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      // A moved-from string has no guaranteed content, hence the clear after it. The empty check
      // makes a run of blanks count as one separator, and treating '\r' as a blank lets files with
      // Windows line ends parse.
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

template <typename Number>
bool parseWhole(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so the end must be compared too:
  // "12x" reads 12 but leaves ptr at the x and is refused. A number too large for the type comes
  // back as an error in ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseCoordinate(const std::string& text, float& out) {
  // Infinity and NaN are refused; a NaN would also make an event unequal to itself in operator==.
  return parseFloatText(text, out) && std::isfinite(out);
}

// A word of the script as an error message quotes it: at most a few dozen
// bytes, anything but printable ASCII escaped, so a huge or binary token
// cannot flood or garble the terminal.
std::string excerpt(const std::string& word) {
  // Counts bytes of the word, not of the result: 32 unprintable bytes grow to 128 characters,
  // before the dots.
  constexpr size_t kMaxQuoted = 32;
  static const char kHex[] = "0123456789abcdef";
  std::string quoted;
  for (size_t i = 0; i < word.size() && i < kMaxQuoted; ++i) {
    // Unsigned, because a plain char may be negative and would then index before kHex. Byte 0xEF
    // gives digits 14 and 15, so it is written \xef.
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c == '\\') {
      quoted += "\\\\";
    } else if (c < 0x20 || c >= 0x7f) {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 15];
    } else {
      quoted += static_cast<char>(c);
    }
  }
  if (word.size() > kMaxQuoted) quoted += "...";
  return quoted;
}

std::string formatFloat(float value) { return formatFloatText(value); }

}  // namespace

bool InputEvent::operator==(const InputEvent& other) const {
  // Only the fields the kind uses are compared below, so two Back events on one frame are equal
  // whatever their x, y or id hold.
  if (frame != other.frame || kind != other.kind) return false;
  if (isTouch()) return x == other.x && y == other.y && id == other.id;
  if (kind == Kind::Answer) return name == other.name;
  return true;
}

InputScriptResult parseInputScript(const std::string& text) {
  InputScriptResult result;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::istringstream lines(bom ? text.substr(3) : text);
  std::string line;
  int lineNumber = 0;
  uint64_t lastFrame = 1;
  int lastFrameLine = 0;
  std::set<int> touchesDown;
  bool inBackground = false;

  auto fail = [&](const std::string& message) {
    result.ok = false;
    result.script.events.clear();
    result.errorLine = lineNumber;
    result.error = "line " + std::to_string(lineNumber) + ": " + message;
    return result;
  };

  while (std::getline(lines, line)) {
    ++lineNumber;
    // The cut comes before the split, so a '#' inside a word, even an answer's name, ends the line
    // there. Lines left empty are skipped but still counted, which keeps error line numbers true
    // to the file.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) continue;

    InputEvent event;
    if (!parseWhole(words[0], event.frame) || event.frame == 0 || event.frame > kMaxFrame)
      return fail("bad frame '" + excerpt(words[0]) + "': expected a whole number from 1 (the first frame) to " +
                  std::to_string(kMaxFrame));
    if (words.size() < 2) return fail("frame " + std::to_string(event.frame) + " has no event");

    bool known = false;
    for (const KindName& entry : kKindNames) {
      if (words[1] == entry.name) {
        event.kind = entry.kind;
        known = true;
      }
    }
    if (!known)
      return fail("unknown event '" + excerpt(words[1]) +
                  "'; expected down, move, up, back, background, foreground, answer or quit");

    size_t used = 2;
    if (event.isTouch()) {
      if (words.size() < 4) return fail(std::string(words[1]) + " needs X Y [ID]");
      if (!parseCoordinate(words[2], event.x)) return fail("bad X '" + excerpt(words[2]) + "': expected a number of points");
      if (!parseCoordinate(words[3], event.y)) return fail("bad Y '" + excerpt(words[3]) + "': expected a number of points");
      used = 4;
      if (words.size() > 4) {
        if (!parseWhole(words[4], event.id) || event.id < 0)
          return fail("bad touch ID '" + excerpt(words[4]) + "': expected a whole number from 0");
        used = 5;
      }
    } else if (event.kind == Kind::Answer) {
      if (words.size() < 3) return fail("answer needs a NAME");
      event.name = words[2];
      used = 3;
    }
    // Here `used` is how many words the event took, so words[used] is the first one too many: in
    // "5 back 3" it stays 2 and the message quotes 3.
    if (words.size() > used)
      return fail("unexpected '" + excerpt(words[used]) + "' after the " + words[1] + " event");

    // Equal frames pass, so several events can share a frame: 10, 10, 12 is accepted, and a 9
    // after them is refused.
    if (event.frame < lastFrame)
      return fail("frame " + std::to_string(event.frame) + " on this line comes after frame " +
                  std::to_string(lastFrame) + " on line " + std::to_string(lastFrameLine) +
                  "; frames must not go back");
    lastFrame = event.frame;
    lastFrameLine = lineNumber;

    const std::string touch = "touch " + std::to_string(event.id);
    switch (event.kind) {
      case Kind::Down:
        // insert and erase report whether the set changed, so one call both checks the touch and
        // updates it.
        if (!touchesDown.insert(event.id).second) return fail(touch + " is already down");
        break;
      case Kind::Move:
        if (!touchesDown.count(event.id)) return fail(touch + " moves but is not down");
        break;
      case Kind::Up:
        if (!touchesDown.erase(event.id)) return fail(touch + " ends but is not down");
        break;
      case Kind::Background:
        if (inBackground) return fail("background, but the app is in the background already");
        inBackground = true;
        touchesDown.clear();  // the host cancels them
        break;
      case Kind::Foreground:
        if (!inBackground) return fail("foreground, but the app is not in the background");
        inBackground = false;
        break;
      // Back, answer and quit change neither touches nor background. Lines after a quit are still
      // checked and kept.
      default:
        break;
    }
    result.script.events.push_back(std::move(event));
  }
  result.ok = true;
  return result;
}

std::string formatInputEvent(const InputEvent& event) {
  std::string line = std::to_string(event.frame) + " " + kindName(event.kind);
  if (event.isTouch()) {
    line += " " + formatFloat(event.x) + " " + formatFloat(event.y);
    if (event.id != 0) line += " " + std::to_string(event.id);
  } else if (event.kind == Kind::Answer) {
    line += " " + event.name;
  }
  return line;
}

InputRecorder::~InputRecorder() { close(); }

bool InputRecorder::open(const std::string& path, std::string& error) {
  // Ends any earlier recording while path_ still names it, so a failure in closing is logged
  // against the right file.
  close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  path_ = path;
  failed_ = false;
  if (std::fputs("# Halcyra input, recorded; replay with --fixed-step --script FILE\n", file_) < 0 ||
      std::fflush(file_) != 0)
    fail();
  return true;
}

void InputRecorder::record(const InputEvent& event) {
  if (!file_) return;
  if (std::fputs((formatInputEvent(event) + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) fail();
}

void InputRecorder::close() {
  if (file_ && std::fclose(file_) != 0) {
    // fclose ends the stream even when it reports an error, so the pointer is cleared first;
    // otherwise fail() would close it a second time.
    file_ = nullptr;
    fail();
  }
  file_ = nullptr;
}

void InputRecorder::fail() {
  // Saved first because the fclose below may overwrite errno.
  const int reason = errno;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (failed_) return;
  failed_ = true;
  engine::logAt(engine::LogLevel::Error, "Host: the recording %s cannot be written (%s); it is incomplete",
                path_.c_str(), std::strerror(reason));
}

}  // namespace platform
