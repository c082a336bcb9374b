/*
 * Checks that settings written through the static StoredSettings interface reach a JSON file and
 * come back, and what is kept when that file is missing, damaged or cannot be written. Most tests
 * install a file backend in a temporary folder, change values, and then compare the file as a
 * second, fresh backend reads it. The installed backend is shared by the whole process, so the
 * tests put an empty memory backend back when they finish. Damage is handled in two ways: a file
 * that is no JSON object is moved aside whole, while an object with bad values loses only those
 * keys.
 */
#include "platform/core/prefs/stored_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/debug_log.h"
#include "platform/core/prefs/file_settings_backend.h"
#include "platform/core/prefs/memory_settings_backend.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Debug::Level;
using Debug::ScopedLogCapture;

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// must tell them apart also asks whether the file exists.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the next line of a test reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test a folder of its own, so that the temp and .corrupt files of one test cannot be
// seen by another.
class StoredSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, which is why it is given the string's own writable
        // buffer; afterwards pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "svc_prefs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "prefs.json";
    }

    void TearDown() override {
        // The file backend is replaced before its folder goes, so nothing installed points at a
        // deleted path.
        StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
        // The read-only test takes write permission off the folder, and without it remove_all
        // could not delete what is inside.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    // Takes file_ as it is at the moment of the call, so a test that wants another path or
    // prepared contents must arrange them first.
    void UseFile() { StoredSettings::UseBackend(std::make_unique<FileSettingsBackend>(file_)); }

    // What a fresh backend (a new run of the game) would read from disk.
    SettingsMap OnDisk() { return FileSettingsBackend(file_).LoadAll(); }

    fs::path folder_;
    fs::path file_;
};

TEST_F(StoredSettingsFileTest, ValuesSurviveIntoAFreshBackendWithoutSave) {
    UseFile();
    StoredSettings::SetInt("levelCount", 3);
    StoredSettings::SetString("playerName", "Ann");
    // The smallest int. It is written as a subtraction because 2147483648 does not fit an int and
    // the minus sign is applied only after the literal is read.
    StoredSettings::SetInt("negative", -2147483647 - 1);

    EXPECT_EQ(nlohmann::json::parse(ReadFile(file_)),
              (nlohmann::json{{"levelCount", 3}, {"playerName", "Ann"}, {"negative", -2147483647 - 1}}));
    // Going through an empty memory backend drops the values held in memory, so the reads below
    // can only come from the file.
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
    UseFile();
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 3);
    EXPECT_EQ(StoredSettings::GetString("playerName"), "Ann");
    EXPECT_EQ(StoredSettings::GetInt("negative"), -2147483647 - 1);
    // The text goes to a temp file that is renamed over the real one; none may be left behind
    // after a good write.
    EXPECT_FALSE(fs::exists(folder_ / "prefs.json.tmp"));
}

TEST_F(StoredSettingsFileTest, DeletesReachTheDisk) {
    UseFile();
    StoredSettings::SetInt("Sound", 0);
    StoredSettings::SetInt("Haptic", 0);
    StoredSettings::DeleteKey("Sound");
    EXPECT_EQ(OnDisk(), (SettingsMap{{"Haptic", 0}}));
    StoredSettings::DeleteAll();
    EXPECT_TRUE(OnDisk().empty());
    // Deleting everything leaves a file that holds an empty store; the file itself is not removed.
    EXPECT_TRUE(fs::exists(file_));
}

// A first run has no file yet, and that must not be treated as damage: no warning and nothing
// moved aside.
TEST_F(StoredSettingsFileTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    ScopedLogCapture log;
    UseFile();
    EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
    EXPECT_EQ(StoredSettings::GetInt("levelCount", 1), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(folder_ / "prefs.json.corrupt"));
}

TEST_F(StoredSettingsFileTest, CreatesMissingFoldersOnFirstWrite) {
    // Must be set before UseFile, which hands the path to the backend.
    file_ = folder_ / "new" / "deeper" / "prefs.json";
    UseFile();
    StoredSettings::SetInt("levelCount", 2);
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 2}}));
}

TEST_F(StoredSettingsFileTest, FailedWriteLeavesTheOldFileAndRetriesLater) {
    UseFile();
    StoredSettings::SetInt("levelCount", 2);
    const std::string before = ReadFile(file_);
    // A folder where the temp file must go makes the write fail before the rename.
    fs::create_directory(folder_ / "prefs.json.tmp");

    ScopedLogCapture log;
    StoredSettings::SetInt("levelCount", 5);
    StoredSettings::SetString("playerName", "Bo");
    // Both sets fail to reach the disk, so the old file has to be unchanged byte for byte.
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 5) << "the running game keeps the new value";
    ASSERT_EQ(log.Count(Level::Warning), 1u) << "one warning per run of failures, not per write";
    EXPECT_NE(log.Lines()[0].text.find("prefs.json.tmp"), std::string::npos) << log.Lines()[0].text;

    fs::remove(folder_ / "prefs.json.tmp");
    // Neither key is set again here. The whole store is written, so both values that failed
    // earlier arrive together.
    StoredSettings::Save();
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 5}, {"playerName", "Bo"}}));
}

TEST_F(StoredSettingsFileTest, ReadOnlyFolderLeavesTheOldFile) {
    // Permission bits do not stop root, so the write would succeed and the test would fail for no
    // good reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    UseFile();
    StoredSettings::SetInt("levelCount", 2);
    const std::string before = ReadFile(file_);
    // The file itself stays writable. It is the folder that refuses, because creating the temp
    // file and renaming it both need write permission there.
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    ScopedLogCapture log;
    StoredSettings::SetInt("levelCount", 5);
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_EQ(log.Count(Level::Warning), 1u);
}

// A file that cannot be used at all. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct BrokenFile {
    const char* name;
    std::string contents;
};

class StoredSettingsCorruptTest : public StoredSettingsFileTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(StoredSettingsCorruptTest, IsMovedAsideWithOneWarningAndDefaults) {
    const fs::path corrupt = folder_ / "prefs.json.corrupt";
    // A copy from earlier damage is already in the way; the newer damaged file must replace it.
    WriteFile(corrupt, "an older damaged file");
    WriteFile(file_, GetParam().contents);

    ScopedLogCapture log;
    UseFile();

    EXPECT_EQ(StoredSettings::GetInt("levelCount", 1), 1);
    EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
    EXPECT_EQ(ReadFile(corrupt), GetParam().contents) << "the damaged file is kept for a human";
    // The file is moved and not copied, so the path is free and the set below starts a new file.
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Level::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file_.string()), std::string::npos) << log.Lines()[0].text;

    StoredSettings::SetInt("levelCount", 1);
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 1}}));
}

// Array and Number are valid JSON but not objects, so they count as damaged too. In Garbage the
// literal is split after \x7f because a hex escape takes in every hex digit that follows, and the
// E would become part of it.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, StoredSettingsCorruptTest,
    ::testing::Values(BrokenFile{"Empty", ""}, BrokenFile{"Truncated", "{\"levelCount\": 3, \"player"},
                      BrokenFile{"Garbage", "\x7f" "ELF\x01\x02"}, BrokenFile{"Array", "[1, 2]"},
                      BrokenFile{"Number", "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that parses as an object but has bad values in it. kept lists what must survive and may
// hold only ints, since the test reads each value with std::get<int>, which throws for another
// type.
struct BadValueFile {
    const char* name;
    std::string contents;
    SettingsMap kept;
};

class StoredSettingsBadValueTest : public StoredSettingsFileTest,
                                   public ::testing::WithParamInterface<BadValueFile> {};

// A readable object with a damaged value keeps every good key: the player's level must
// survive a bad "Sound" entry.
TEST_P(StoredSettingsBadValueTest, DropsOnlyTheBadKeysWithOneWarningAndKeepsACopy) {
    WriteFile(file_, GetParam().contents);

    ScopedLogCapture log;
    UseFile();

    for (const auto& [key, value] : GetParam().kept) {
        // No kept value is -1, so a key that was lost shows up as a mismatch.
        EXPECT_EQ(StoredSettings::GetInt(key, -1), std::get<int>(value)) << key;
    }
    // No row keeps Sound, so the key has to be absent in each of them, whether it was damaged or
    // never there.
    EXPECT_EQ(StoredSettings::HasKey("Sound"), GetParam().kept.count("Sound") == 1);
    EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt"), GetParam().contents) << "the damaged file is kept for a human";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Level::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file_.string()), std::string::npos) << log.Lines()[0].text;

    StoredSettings::SetInt("Haptic", 0);
    SettingsMap expected = GetParam().kept;
    // emplace would not overwrite an existing key, but no row keeps Haptic, so it is added each
    // time.
    expected.emplace("Haptic", 0);
    EXPECT_EQ(OnDisk(), expected) << "the next save writes the good keys back without the bad ones";
}

// A value that does not fit is dropped and not converted: 1.5 does not become 1, and the two
// integers just outside the int range, one above the largest and one below the smallest, are
// neither clamped nor wrapped.
INSTANTIATE_TEST_SUITE_P(
    BadValues, StoredSettingsBadValueTest,
    ::testing::Values(BadValueFile{"Real", "{\"levelCount\": 1.5}", {}},
                      BadValueFile{"Boolean", "{\"Sound\": true, \"levelCount\": 3}", {{"levelCount", 3}}},
                      BadValueFile{"Null", "{\"Sound\": null}", {}},
                      BadValueFile{"Nested", "{\"levelCount\": {\"value\": 3}}", {}},
                      BadValueFile{"IntTooBig", "{\"levelCount\": 2147483648}", {}},
                      BadValueFile{"IntTooSmall", "{\"levelCount\": -2147483649}", {}},
                      BadValueFile{"OneBadAmongGood", "{\"levelCount\": 4, \"Sound\": [1]}", {{"levelCount", 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredSettingsFileTest, UnreadablePathIsMovedAside) {
    // A folder in place of the file cannot be read as one.
    fs::create_directory(file_);
    ScopedLogCapture log;
    UseFile();
    EXPECT_EQ(log.Count(Level::Warning), 1u);
    // A folder can be renamed like a file, so it is moved aside whole and the path is free for the
    // set that follows.
    EXPECT_TRUE(fs::is_directory(folder_ / "prefs.json.corrupt"));
    StoredSettings::SetInt("levelCount", 7);
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 7}}));
}

TEST_F(StoredSettingsFileTest, TextThatIsNotUtf8StillSaves) {
    UseFile();
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on such text by
    // default. One bad name must not keep the other settings from being saved; how the name itself
    // is stored is left open.
    StoredSettings::SetString("playerName", "An\xff");
    StoredSettings::SetInt("levelCount", 4);
    EXPECT_EQ(OnDisk().at("levelCount"), SettingsValue(4));
}

TEST(StoredSettingsTest, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>(
        SettingsMap{{"playerName", std::string("Ann")}, {"levelCount", 3}}));
    EXPECT_EQ(StoredSettings::GetInt("playerName", 7), 7);
    EXPECT_EQ(StoredSettings::GetString("levelCount", "none"), "none");
    // A key of the other type is still present, although reading it gives the caller's default.
    EXPECT_TRUE(StoredSettings::HasKey("playerName"));
    EXPECT_EQ(StoredSettings::GetInt("missing", 9), 9);
    EXPECT_EQ(StoredSettings::GetString("missing"), "");

    StoredSettings::SetInt("playerName", 1);
    EXPECT_EQ(StoredSettings::GetInt("playerName"), 1) << "a set replaces the value whatever its type";
    EXPECT_EQ(StoredSettings::GetString("playerName", "none"), "none");
    // The store is static, so the values are cleared for whichever test runs next.
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
}

TEST(StoredSettingsTest, SwitchingBackendDropsTheOldValues) {
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
    StoredSettings::SetInt("levelCount", 5);
    // The new backend brings its own values, so the check can tell a real switch, where Sound is
    // 0, from a store that was merely emptied, where it would be the default 1.
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>(SettingsMap{{"Sound", 0}}));
    EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
    EXPECT_EQ(StoredSettings::GetInt("Sound", 1), 0);
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
}

}  // namespace
}  // namespace engine
