#pragma once
// Every rule a shipped level part must keep, over one or more files.
#include <string>
#include <vector>

#include "LevelFile.h"
#include "Pictures.h"

namespace levels {

// Problems of the files, in file order; empty when every file is sound.
std::vector<Diagnostic> checkLevelFiles(const std::vector<std::string>& paths, const Pictures& pictures);
std::vector<Diagnostic> checkLevelFile(const LevelFile& file, const Pictures& pictures);

// "FILE:LINE: <element>: message", the form the checker prints.
std::string describe(const Diagnostic& d);

}  // namespace levels
