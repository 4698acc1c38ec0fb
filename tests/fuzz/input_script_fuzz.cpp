// The input-script parser on arbitrary bytes. Besides not crashing, a script
// it accepts must come back unchanged through the recorder's line format:
// that is what makes a recorded session replay exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::InputScriptResult parsed = platform::parseInputScript(text);
  if (!parsed.ok) {
    if (parsed.error.empty() || parsed.errorLine < 1) __builtin_trap();
    return 0;
  }
  std::string written;
  uint64_t frame = 0;
  for (const platform::InputEvent& event : parsed.script.events) {
    if (event.frame < frame) __builtin_trap();
    frame = event.frame;
    written += platform::formatInputEvent(event) + "\n";
  }
  const platform::InputScriptResult again = platform::parseInputScript(written);
  if (!again.ok || again.script.events.size() != parsed.script.events.size()) __builtin_trap();
  for (size_t i = 0; i < again.script.events.size(); ++i)
    if (!(again.script.events[i] == parsed.script.events[i])) __builtin_trap();
  return 0;
}
