#pragma once
// Reading whole files through POSIX descriptors, the way every reader of
// the engine and the host does it: a regular file is opened without
// blocking, so a FIFO or a device among the paths is refused at once, and
// reads go on to the end of the file, whatever size it claimed, up to a limit.
#include <cstddef>
#include <string>

namespace engine {

// A descriptor (O_RDONLY, non-blocking, close-on-exec) of the regular file
// `path`, with its size in `size`; -1 and `error` said when it cannot be
// opened, is a directory or is not a regular file.
int openRegularFile(const std::string& path, size_t& size, std::string& error);

enum class ReadEnd {
  Complete,  // the end of the file was reached
  TooLong,   // `data` holds limit + 1 bytes and there may be more
  Failed,    // a read failed: `errorNumber` is its errno
};

// Appends what `fd` holds from its current offset to its end to `data`,
// retrying interrupted reads. Reads as much at once as `data` has room
// reserved for, so a caller that reserves the size it expects reads a file
// in one call.
ReadEnd readToEnd(int fd, size_t limit, std::string& data, int& errorNumber);

}  // namespace engine
