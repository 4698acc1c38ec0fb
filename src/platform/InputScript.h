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
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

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

// Besides the syntax, checks that the events make sense in order: frames do
// not go back, a touch moves or ends only while it is down and starts only
// when it is not (going to the background cancels every touch), and
// background/foreground alternate (the app starts in the foreground).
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
  void record(const InputEvent& event);
  void close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace platform
