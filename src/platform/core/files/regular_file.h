#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What reading a file gave: its bytes, or why it gave none.
struct RegularFileRead {
    enum class Problem { None, Missing, NotRegularFile, TooLarge, CannotRead };
    Problem problem = Problem::None;
    std::optional<std::string> error;  // e.g. "is a FIFO (named pipe), expected a regular file"
    std::string text;
};

// Reads a whole regular file of at most maxBytes. Anything else a path can name (a
// folder, a FIFO, a device, a socket) is refused without being read or waited on, so a
// run pointed at /dev/zero or a named pipe stops with a message instead of hanging.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// A whole file's bytes in one read, or nothing when it cannot be opened. Copying a file
// through a stream buffer goes a character at a time, which costs the web build tens of
// milliseconds over the data files read before the first frame.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// "a folder", "a FIFO", ... for a file type from stat(), for messages.
std::string DescribeFileType(unsigned mode);

}  // namespace engine
