#pragma once
// The environment that runs the game on a full disk without a mount: the
// fault layer (FullDiskLayer.cpp) preloaded and told which directory is full.
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace reliability {

// The AddressSanitizer runtime this process was linked with, when it is a
// shared library; empty otherwise. The game is built alike, and its runtime
// refuses to start unless it comes first in the list of libraries loaded.
inline std::string sharedSanitizerRuntime() {
  std::string found;
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* result) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/libasan.so") || std::strstr(name, "/libclang_rt.asan"))) {
          *static_cast<std::string*>(result) = name;
          return 1;
        }
        return 0;
      },
      &found);
  return found;
}

// "NAME=value" settings for runGame: every write that would grow a file
// under `directory` fails with ENOSPC.
inline std::vector<std::string> onAFullDisk(const std::string& directory) {
  std::string preload = sharedSanitizerRuntime();
  if (!preload.empty()) preload += ":";
  preload += HALCYRA_FULL_DISK_LAYER;
  return {"LD_PRELOAD=" + preload, "HALCYRA_FULL_DISK_DIR=" + directory};
}

}  // namespace reliability
