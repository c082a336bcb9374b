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

// The most any data file (a scene, template, recipe, clip, model, picture, text) may
// hold: the largest shipped one has 112 KB. A file past it is a mistake, and reading and
// building it would take the load minutes and gigabytes.
inline constexpr std::size_t kMaxDataFileBytes = 16 * 1024 * 1024;

// A data file read in one go, through the same refusal of folders, FIFOs and devices
// (a folder read as a stream claims an absurd size; a FIFO blocks for ever).
RegularFileRead ReadDataFile(const std::filesystem::path& file);

// "a folder", "a FIFO", ... for a file type from stat(), for messages.
std::string DescribeFileType(unsigned mode);

}  // namespace engine
