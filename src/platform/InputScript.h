#pragma once
// Input scripts: the input of a session as text, one event a line, so that a
// run can be replayed exactly (headless tests, bug reports, captures).
//
//   FRAME down X Y [ID]     a touch starts (ID defaults to 0)
//   FRAME move X Y [ID]     it moves
//   FRAME up X Y [ID]       it ends
//   FRAME back              the back key
//   FRAME background        the app loses the screen (touches down are cancelled)
//   FRAME foreground        the app gets it back
//   FRAME answer NAME       answers the open confirmation dialog with NAME
//   FRAME quit              the run stops before this frame's step
//
// Frame 1 is the first turn of the host's loop; the events of frame F are
// delivered, in the order written, before frame F advances the game. X and Y
// are window points, origin at the top left. `#` starts a comment.
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The last frame a script, --frames or --screenshot may name: far beyond any
// session (over 500 years at 60 frames a second), and far enough below the
// counter's limit that it can never wrap.
constexpr uint64_t kMaxFrame = 1000000000000ull;
// A script is read whole before the run; a longer one (or an endless stream
// such as /dev/zero) is refused. Hours of recorded play fit in a few MiB.
constexpr size_t kMaxScriptBytes = 16u << 20;

struct InputEvent {
  enum class Kind { Down, Move, Up, Back, Background, Foreground, Answer, Quit };

  uint64_t frame = 1;
  Kind kind = Kind::Quit;
  float x = 0, y = 0;  // Down, Move, Up
  int id = 0;          // Down, Move, Up
  std::string name;    // Answer

  bool isTouch() const { return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up; }
  bool operator==(const InputEvent& other) const;
};

struct InputScript {
  std::vector<InputEvent> events;  // frames never decrease
};

struct InputScriptResult {
  bool ok = false;
  InputScript script;
  int errorLine = 0;  // 1-based
  std::string error;  // "line N: ..." naming the problem
};

// Besides the syntax, checks that the events make sense in order: frames run
// from 1 to kMaxFrame and do not go back, a touch moves or ends only while it is down and starts only
// when it is not (going to the background cancels every touch), and
// background/foreground alternate (the app starts in the foreground).
// A UTF-8 byte-order mark at the start is skipped. Error messages quote at
// most a short excerpt of the offending text, with unprintable bytes escaped.
InputScriptResult parseInputScript(const std::string& text);

// One line of a script, without the newline; parses back to the same event.
std::string formatInputEvent(const InputEvent& event);

// Writes a live session's input as a script, line by line, flushed as it goes
// so that a crash still leaves the input that led to it.
class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Creates or truncates the file; false with the reason in `error`.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // Every write and the close are checked; the first failure is logged, the
  // recording stops there, and failed() stays true.
  void record(const InputEvent& event);
  void close();
  bool failed() const { return failed_; }

 private:
  void fail();

  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};

}  // namespace platform
