// The data directory set by one thread while another reads it (the store's
// save thread asks for the database path). Every read is one of the values
// set, never a string torn by the other thread; ThreadSanitizer runs it too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/TestFiles.h"
#include "platform/DataDirectory.h"

namespace {

TEST(DesktopDataDirectory, ReadWhileAnotherThreadSetsIt) {
  enginetest::ScratchDirectory scratch;
  // Lengths beyond the short-string buffer, so each assignment reallocates.
  const std::string a = scratch.file("a-folder-with-a-name-long-enough-to-live-on-the-heap");
  const std::string b = scratch.file("b-another-folder-whose-name-is-longer-still-and-on-the-heap-too");
  setDataDirectory(a);
  std::atomic<bool> stop{false};
  std::thread setter([&] {
    for (int i = 0; i < 2000; ++i) setDataDirectory(i % 2 ? a : b);
    stop = true;
  });
  size_t reads = 0, torn = 0;
  while (!stop || reads == 0) {
    const std::string seen = dataDirectory();
    if (seen != a && seen != b) ++torn;
    ++reads;
  }
  setter.join();
  EXPECT_EQ(torn, 0u) << "of " << reads << " reads";
}

}  // namespace
