#include "platform/base/files/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLimit = 16;

class RegularFileTest : public ::testing::Test {
protected:
    TempFolder temp_;
    const fs::path& folder_ = temp_.path();
};

TEST_F(RegularFileTest, ReadsARegularFileAndOneBehindASymlink) {
    std::ofstream(folder_ / "a.json") << "[1, 2]";
    fs::create_symlink(folder_ / "a.json", folder_ / "link.json");
    for (const char* name : {"a.json", "link.json"}) {
        const RegularFileRead read = ReadRegularFile(folder_ / name, kLimit);
        EXPECT_FALSE(read.error) << name << ": " << *read.error;
        EXPECT_EQ(read.text, "[1, 2]") << name;
    }
}

// Every byte as it is, NULs and all, past any buffer's size; an empty file is empty text,
// a missing one no text at all.
TEST_F(RegularFileTest, ReadDataFileGivesEveryByteOrSaysWhyNot) {
    std::string bytes(200 * 1024, 'x');
    bytes[7] = '\0';
    bytes.back() = '\n';
    std::ofstream(folder_ / "big.json", std::ios::binary) << bytes;
    std::ofstream(folder_ / "empty.json");
    EXPECT_EQ(ReadDataFile(folder_ / "big.json").text, bytes);
    const RegularFileRead empty = ReadDataFile(folder_ / "empty.json");
    EXPECT_EQ(empty.error, std::nullopt);
    EXPECT_EQ(empty.text, std::string());
    EXPECT_EQ(ReadDataFile(folder_ / "missing.json").problem, RegularFileRead::Problem::Missing);
}

struct Refusal {
    const char* name;
    // Makes the thing at the path; false when this machine cannot (the test is skipped).
    std::function<bool(const fs::path&)> make;
    const char* error;
    RegularFileRead::Problem problem;
};

class RegularFileRefusalTest : public RegularFileTest, public ::testing::WithParamInterface<Refusal> {};

// None of these may be read, waited on or opened as a device: each gives its reason.
TEST_P(RegularFileRefusalTest, GivesTheReasonAndNoBytes) {
    const fs::path path = folder_ / "thing";
    if (!GetParam().make(path)) GTEST_SKIP() << "cannot make " << GetParam().name << " here";
    const RegularFileRead read = ReadRegularFile(path, kLimit);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(*read.error, GetParam().error);
    EXPECT_EQ(read.problem, GetParam().problem);
    EXPECT_EQ(read.text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Things, RegularFileRefusalTest,
    ::testing::Values(
        Refusal{"Missing", [](const fs::path&) { return true; }, "does not exist", RegularFileRead::Problem::Missing},
        Refusal{"Folder", [](const fs::path& p) { return fs::create_directory(p); }, "is a folder, expected a regular file",
                RegularFileRead::Problem::NotRegularFile},
        Refusal{"Fifo", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; },
                "is a FIFO (named pipe), expected a regular file", RegularFileRead::Problem::NotRegularFile},
        // A node made here, never a real device; only root may make one.
        Refusal{"DeviceNode",
                [](const fs::path& p) { return geteuid() == 0 && mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
                "is a character device, expected a regular file", RegularFileRead::Problem::NotRegularFile},
        Refusal{"TooLarge", [](const fs::path& p) { return static_cast<bool>(std::ofstream(p) << std::string(kLimit + 1, 'x')); },
                "is larger than 16 bytes, too large to be this kind of file", RegularFileRead::Problem::TooLarge},
        Refusal{"DanglingSymlink",
                [](const fs::path& p) {
                    fs::create_symlink(p.parent_path() / "nowhere", p);
                    return true;
                },
                "does not exist", RegularFileRead::Problem::Missing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
