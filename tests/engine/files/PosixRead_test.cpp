/*
 * Checks readToEnd, which reads a descriptor until it ends or passes a byte limit and appends what
 * it got to the caller's string. The helper feeds it through a pipe.
 */
#include "engine/files/PosixRead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

// Reads `bytes` written into a pipe (and closed) with `limit`; a pipe gives
// no size, so only the read loop tells where it ends.
engine::ReadEnd readThroughPipe(const std::string& bytes, size_t limit, std::string& data) {
  int ends[2];
  if (::pipe(ends) != 0) ADD_FAILURE() << "no pipe";
  // Everything is written before anyone reads, so the text must fit in the pipe's buffer or this
  // call would wait forever.
  EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(ends[1]);
  int failure = 0;
  const engine::ReadEnd end = engine::readToEnd(ends[0], limit, data, failure);
  ::close(ends[0]);
  return end;
}

TEST(PosixReadTest, ReadsToTheEndAndStopsOneByteOverTheLimit) {
  const std::string text(10000, 'x');
  // With a limit of 10, 11 bytes are kept: the one extra byte tells a longer input from one that
  // ends exactly at the limit, as with 10000.
  struct Case {
    size_t limit;
    engine::ReadEnd end;
    size_t kept;
  } cases[] = {
      {10000, engine::ReadEnd::Complete, 10000},
      {20000, engine::ReadEnd::Complete, 10000},
      {9999, engine::ReadEnd::TooLong, 10000},
      {10, engine::ReadEnd::TooLong, 11},
  };
  for (const Case& c : cases) {
    std::string data;
    EXPECT_EQ(readThroughPipe(text, c.limit, data), c.end) << c.limit;
    EXPECT_EQ(data.size(), c.kept) << c.limit;
  }
}

TEST(PosixReadTest, AppendsToWhatTheCallerHolds) {
  std::string data = "head:";
  EXPECT_EQ(readThroughPipe("tail", 100, data), engine::ReadEnd::Complete);
  EXPECT_EQ(data, "head:tail");
}

}  // namespace
