#pragma once
// Everything the host checks before it starts anything: the folders and files
// the options name exist and can be read or written, and the input script
// parses. A failure is one line naming the problem; the host then exits with
// status 2 having started nothing and changed no file it did not create.
#include <string>
#include <vector>

#include "platform/HostOptions.h"
#include "platform/InputScript.h"

namespace platform {

struct PreflightResult {
  bool ok = false;
  std::string error;
  HostOptions options;  // with absolute folder names
  InputScript script;   // empty without --script
  // Problems the run survives (a database it can only read); the host logs
  // them once the run starts.
  std::vector<std::string> warnings;
};

// Checks, in this order: the resources folder, the search paths, that every
// name in `requiredResources` is found (in a search path or the resources
// folder, as the engine finds files), the script (at most kMaxScriptBytes),
// the folders of the screenshots, and that the record file is not the
// script, the log or the data folder's game.db. Then it creates the data
// folder when missing and checks that it can be written, opens the log file
// (engine::setLogFile) and, last, the record file (`recorder`). When a step
// fails, the folders and files made by the earlier steps are removed again.
PreflightResult preflight(const HostOptions& options, InputRecorder& recorder,
                          const std::vector<std::string>& requiredResources = {});

}  // namespace platform
