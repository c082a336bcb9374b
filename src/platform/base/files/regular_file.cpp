/*
 * Reads a whole file into memory under a size limit and turns a failure into a problem kind plus a
 * phrase that leaves out the path. A path is checked by name, opened, checked again through the
 * descriptor, then read in chunks to its end. The limit is applied to the reported size first and
 * to the bytes that arrive after that.
 */
#include "platform/base/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

using Problem = RegularFileRead::Problem;

// `text` stays empty, so a failed read never hands back part of a file.
RegularFileRead Fail(Problem problem, std::string error) {
    RegularFileRead read;
    read.problem = problem;
    read.error = std::move(error);
    return read;
}

RegularFileRead TooLarge(std::size_t maxBytes) {
    return Fail(Problem::TooLarge,
                "is larger than " + std::to_string(maxBytes) + " bytes, too large to be this kind of file");
}

RegularFileRead NotRegular(unsigned mode) {
    return Fail(Problem::NotRegularFile, "is " + DescribeFileType(mode) + ", expected a regular file");
}

}  // namespace

std::string DescribeFileType(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    // ReadRegularFile never reports this: stat() follows links, so only a mode from lstat() gives
    // it.
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a regular file";
    return "not a regular file";
}

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Looked at before opening: opening a device can have effects of its own.
    struct stat info {};
    // A link to a regular file is accepted, and a dangling link counts as missing.
    if (::stat(file.c_str(), &info) != 0) {
        // Copied at once, since building the message may change errno.
        const int error = errno;
        return error == ENOENT ? Fail(Problem::Missing, "does not exist")
                               : Fail(Problem::CannotRead, "cannot be opened: " + std::string(std::strerror(error)));
    }
    if (!S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
    // Non-blocking, in case the path was swapped for a FIFO since the look.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The file can still vanish between the look and the open, hence a second ENOENT case.
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT ? Fail(Problem::Missing, "does not exist")
                               : Fail(Problem::CannotRead, "cannot be opened: " + std::string(std::strerror(error)));
    }
    // This describes the file really opened, whatever the path names by now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return NotRegular(info.st_mode);
    }
    // A file of exactly maxBytes passes.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return TooLarge(maxBytes);
    }
    RegularFileRead read;
    read.text.reserve(static_cast<std::size_t>(info.st_size));
    std::string chunk(kReadChunk, '\0');
    for (;;) {
        // A read may give fewer bytes than asked for; only 0 means the end. An interrupted one
        // (EINTR) goes round again.
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count > 0) {
            read.text.append(chunk.data(), static_cast<std::size_t>(count));
            // The file may grow while it is read.
            if (read.text.size() > maxBytes) {
                ::close(fd);
                return TooLarge(maxBytes);
            }
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            // Saved before close(), which may overwrite errno.
            const int error = errno;
            ::close(fd);
            return Fail(Problem::CannotRead, "cannot be read: " + std::string(std::strerror(error)));
        }
    }
    ::close(fd);
    return read;
}

RegularFileRead ReadDataFile(const std::filesystem::path& file) { return ReadRegularFile(file, kMaxDataFileBytes); }

}  // namespace engine
