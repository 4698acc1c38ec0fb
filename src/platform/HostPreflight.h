#pragma once
// Everything the host checks before it starts anything: the folders and files
// the options name exist and can be read or written, and the input script
// parses. A failure is one line naming the problem; the host then exits with
// status 2 having started nothing.
#include <string>

#include "platform/HostOptions.h"
#include "platform/InputScript.h"

namespace platform {

struct PreflightResult {
  bool ok = false;
  std::string error;
  HostOptions options;  // with absolute folder names
  InputScript script;   // empty without --script
};

// Checks, in this order: the resources folder, the search paths, the script,
// the folders of the screenshots, then opens the record file (`recorder`),
// the log file (engine::setLogFile) and creates the data folder when missing.
PreflightResult preflight(const HostOptions& options, InputRecorder& recorder);

}  // namespace platform
