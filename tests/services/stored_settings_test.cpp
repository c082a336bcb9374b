/*
 * Tests stored settings against real files, and the in-memory backend that other tests fall back
 * on. Values set through the static StoredSettings go to its current backend; the file backend
 * writes them out at once by way of a temp file, and a fresh backend on the same path stands for
 * the next start of the game. Most tests damage, block or replace the file, then check three
 * things: what the running game sees, what is left in the folder, and how many warnings were
 * logged. The backend is shared by the whole process, so tests put an empty memory backend back
 * when they end.
 */
#include "platform/services/prefs/stored_settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/json/json_reader.h"

#include "platform/base/debug_log.h"
#include "platform/services/prefs/file_settings_backend.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Debug::Level;
using Debug::ScopedLogCapture;

// Gives the exact bytes, without line end translation, so damaged contents can be compared. A file
// that is missing or cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole contents. The stream is a temporary, so it is flushed and closed before the
// next statement reads the file.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Writes past `bytes` fail (EFBIG) while it lives: a full disk, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // A write past the limit raises SIGXFSZ, which ends the process by default; ignored, the
        // write returns an error instead. The signal stays ignored after this object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    // A copy would put the old limit back when it died, while the first object still relies on the
    // low one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// Gives each test its own folder and a settings path in it, with nothing written yet. Tests
// prepare the file first and then call UseFile, since that is where an existing file is met.
class StoredSettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The backend is static and would otherwise carry this test's path into later tests.
        StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
        // Some tests take the folder's permissions away; it must be removable again.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    }

    // Names no keys to rescue, so a file that is damaged beyond repair starts empty. Tests of the
    // rescue build their backend themselves.
    void UseFile() { StoredSettings::UseBackend(std::make_unique<FileSettingsBackend>(file_)); }

    // The settings file and whatever was made beside it (copies, temp files).
    std::set<std::string> SettingsEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            // Matching by prefix takes in names such as "prefs.json.corrupt.2" and
            // "prefs.json.tmp-...", so one comparison with {"prefs.json"} proves that nothing was
            // left beside the file.
            if (name.starts_with(file_.filename().string())) names.insert(name);
        }
        return names;
    }

    // What a fresh backend (a new run of the game) would read from disk.
    SettingsMap OnDisk() { return FileSettingsBackend(file_).LoadAll(); }

    // Declared first, because the two paths below are built from it in order of declaration. As a
    // member it is also destroyed after TearDown has made the folder writable again.
    TempFolder temp_;
    fs::path folder_ = temp_.path();
    fs::path file_ = folder_ / "prefs.json";
};

TEST_F(StoredSettingsFileTest, ValuesSurviveIntoAFreshBackendWithoutSave) {
    UseFile();
    StoredSettings::SetInt("levelCount", 3);
    StoredSettings::SetString("playerName", "Ann");
    // The smallest int, spelled as a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    StoredSettings::SetInt("negative", -2147483647 - 1);

    // Read straight from the file with no Save before it, so each set must already have been
    // written.
    EXPECT_EQ(engine::Json::parse(ReadFile(file_)),
              (engine::Json{{"levelCount", 3}, {"playerName", "Ann"}, {"negative", -2147483647 - 1}}));
    // With the file backend dropped, the values below can come only from the disk.
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
    UseFile();
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 3);
    EXPECT_EQ(StoredSettings::GetString("playerName"), "Ann");
    EXPECT_EQ(StoredSettings::GetInt("negative"), -2147483647 - 1);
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
    // Deleting everything leaves a file that holds no keys; the file itself is not removed.
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(StoredSettingsFileTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    ScopedLogCapture log;
    UseFile();
    EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
    EXPECT_EQ(StoredSettings::GetInt("levelCount", 1), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(folder_ / "prefs.json.corrupt"));
}

TEST_F(StoredSettingsFileTest, CreatesMissingFoldersOnFirstWrite) {
    // Must come before UseFile, which hands the path to the backend. Neither of the two folders
    // exists yet.
    file_ = folder_ / "new" / "deeper" / "prefs.json";
    UseFile();
    StoredSettings::SetInt("levelCount", 2);
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 2}}));
}

TEST_F(StoredSettingsFileTest, FailedWriteLeavesTheOldFileAndRetriesLater) {
    UseFile();
    StoredSettings::SetInt("levelCount", 2);
    const std::string before = ReadFile(file_);

    ScopedLogCapture log;
    {
        // Four bytes are too few for either save, so both fail part way.
        FileSizeLimit full(4);
        StoredSettings::SetInt("levelCount", 5);
        StoredSettings::SetString("playerName", "Bo");
    }
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 5) << "the running game keeps the new value";
    ASSERT_EQ(log.Count(Level::Warning), 1u) << "one warning per run of failures, not per write";
    EXPECT_NE(log.Lines()[0].text.find("prefs.json.tmp-"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(SettingsEntries(), (std::set<std::string>{"prefs.json"})) << "no temp file is left behind";

    // No value has changed since the failed saves, yet this call must write: a failed write has to
    // leave the settings marked as unsaved.
    StoredSettings::Save();
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 5}, {"playerName", "Bo"}}));
}

TEST_F(StoredSettingsFileTest, ReadOnlyFolderLeavesTheOldFile) {
    // Root passes permission checks, so the write would succeed and the test would prove nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    UseFile();
    StoredSettings::SetInt("levelCount", 2);
    const std::string before = ReadFile(file_);
    // Without write permission on the folder no temp file can be made in it. The old file itself
    // is still writable, so its unchanged bytes show that a save does not fall back to writing in
    // place.
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    ScopedLogCapture log;
    StoredSettings::SetInt("levelCount", 5);
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_EQ(log.Count(Level::Warning), 1u);
}

// Contents that do not give a settings object at all, as opposed to an object with some bad
// values.
struct BrokenFile {
    const char* name;
    std::string contents;
};

class StoredSettingsCorruptTest : public StoredSettingsFileTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(StoredSettingsCorruptTest, IsCopiedBesideEarlierCopiesAndRewrittenWithDefaults) {
    const fs::path corrupt = folder_ / "prefs.json.corrupt";
    // Takes the first name a copy would get, so the copy made below has to move on to
    // ".corrupt.2".
    WriteFile(corrupt, "an older damaged file");
    WriteFile(file_, GetParam().contents);

    ScopedLogCapture log;
    UseFile();

    EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
    EXPECT_EQ(ReadFile(corrupt), "an older damaged file") << "an earlier copy is never overwritten";
    EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt.2"), GetParam().contents) << "the damaged file is kept for a human";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Level::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file_.string()), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("prefs.json.corrupt.2"), std::string::npos) << log.Lines()[0].text;

    // A second capture, so what the next load logs is counted apart from the one warning above.
    ScopedLogCapture nextStart;
    EXPECT_EQ(OnDisk(), SettingsMap{}) << "rewritten at once, so the next start finds no damage";
    EXPECT_EQ(nextStart.Lines().size(), 0u);
}

// Array and Number are valid JSON but not objects, 1e400 is beyond the range of a double, and the
// nested case is 10000 arrays deep. Truncated still shows a level of 3, which is lost here because
// UseFile names no key to rescue. The Garbage text is split in two since "E" is a hex digit and
// would join the escape before it.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, StoredSettingsCorruptTest,
    ::testing::Values(BrokenFile{"Empty", ""}, BrokenFile{"Truncated", "{\"levelCount\": 3, \"player"},
                      BrokenFile{"Garbage", "\x7f" "ELF\x01\x02"}, BrokenFile{"Array", "[1, 2]"},
                      BrokenFile{"Number", "3"}, BrokenFile{"NumberOutOfRange", "{\"Sound\": 1e400}"},
                      BrokenFile{"NestedTooDeep", "{\"Sound\": " + std::string(10000, '[') + std::string(10000, ']') + "}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that parses as an object, and the entries that must outlive its bad values.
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

    // Where nothing is kept this loop checks nothing, and the HasKey check, the copy and the final
    // contents carry the test. The default of -1 is not a value in the table, so a lost key cannot
    // pass.
    for (const auto& [key, value] : GetParam().kept) {
        EXPECT_EQ(StoredSettings::GetInt(key, -1), std::get<int>(value)) << key;
    }
    EXPECT_EQ(StoredSettings::HasKey("Sound"), GetParam().kept.count("Sound") == 1);
    EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt"), GetParam().contents) << "the damaged file is kept for a human";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Level::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file_.string()), std::string::npos) << log.Lines()[0].text;

    // Any set makes the backend write its whole store. For OneBadAmongGood the file must then hold
    // levelCount 4 and Haptic 0, with Sound gone.
    StoredSettings::SetInt("Haptic", 0);
    SettingsMap expected = GetParam().kept;
    expected.emplace("Haptic", 0);
    EXPECT_EQ(OnDisk(), expected) << "the next save writes the good keys back without the bad ones";
}

// Values are strings or ints and nothing is converted: 1.5 is not rounded and true does not become
// 1. The two large numbers lie one step outside the range of a 32-bit int and must be dropped, not
// wrapped around.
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

// Something other than a regular file at the settings path, and the type it must still have
// afterwards.
struct NotAFile {
    const char* name;
    // Makes the thing at the path; false when this machine cannot (the test is skipped).
    std::function<bool(const fs::path&)> make;
    fs::file_type type;
};

class StoredSettingsNotAFileTest : public StoredSettingsFileTest, public ::testing::WithParamInterface<NotAFile> {};

// Nothing that is not a regular file of ours is read, renamed, replaced or written through.
TEST_P(StoredSettingsNotAFileTest, IsLeftAsItIsAndSettingsStayInMemory) {
    if (!GetParam().make(file_)) GTEST_SKIP() << "cannot make " << GetParam().name << " here";
    ScopedLogCapture log;
    UseFile();
    // Two sets are both refused but share one warning; with the one at start that makes the two
    // counted below.
    StoredSettings::SetInt("levelCount", 7);
    StoredSettings::SetInt("Sound", 0);

    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 7);
    // symlink_status looks at the link itself. Plain status would follow it and report the FIFO
    // behind it.
    EXPECT_EQ(fs::symlink_status(file_).type(), GetParam().type);
    EXPECT_EQ(SettingsEntries(), (std::set<std::string>{"prefs.json"})) << "nothing moved aside, no temp file";
    ASSERT_EQ(log.Count(Level::Warning), 2u) << "one at start, one for the refused saves";
    EXPECT_NE(log.Lines()[0].text.find(file_.string()), std::string::npos) << log.Lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Things, StoredSettingsNotAFileTest,
    ::testing::Values(
        NotAFile{"Folder", [](const fs::path& p) { return fs::create_directory(p); }, fs::file_type::directory},
        NotAFile{"Fifo", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; }, fs::file_type::fifo},
        // A node made here, never a real device; only root may make one.
        NotAFile{"DeviceNode",
                 [](const fs::path& p) {
                     return geteuid() == 0 && mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
                 },
                 fs::file_type::character},
        NotAFile{"SymlinkToAFifo",
                 [](const fs::path& p) {
                     // The link is made first and points at nothing for a moment, which is
                     // allowed. The FIFO's name does not begin with "prefs.json", so the listing
                     // of settings entries leaves it out.
                     fs::create_symlink(p.parent_path() / "pipe", p);
                     return mkfifo((p.parent_path() / "pipe").c_str(), 0600) == 0;
                 },
                 fs::file_type::symlink}),
    [](const auto& info) { return std::string(info.param.name); });

// Renaming a temp file onto the link would replace the link with a plain file and leave the real
// one stale. The save has to find the link's target and replace that.
TEST_F(StoredSettingsFileTest, SymlinkIsWrittenThroughAndKept) {
    const fs::path real = folder_ / "dotfiles" / "race.json";
    fs::create_directory(folder_ / "dotfiles");
    WriteFile(real, R"({"levelCount": 4})");
    fs::create_symlink(real, file_);

    UseFile();
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 4);
    StoredSettings::SetInt("levelCount", 5);

    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(engine::Json::parse(ReadFile(real)), (engine::Json{{"levelCount", 5}}));
}

TEST_F(StoredSettingsFileTest, UnreadableFileIsLeftAloneSoItsLevelSurvives) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    WriteFile(file_, R"({"levelCount": 9})");
    // The folder stays writable, so a rename could still replace this file. Only the backend's own
    // refusal after a failed read keeps the level of 9.
    fs::permissions(file_, fs::perms::none);
    ScopedLogCapture log;
    UseFile();
    StoredSettings::SetInt("Sound", 0);
    // Readable again, so that the test itself can look inside.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(file_), R"({"levelCount": 9})");
    EXPECT_EQ(log.Count(Level::Warning), 2u);
}

TEST_F(StoredSettingsFileTest, DamagedFileWhoseCopyCannotBeWrittenIsLeftAsItIs) {
    // The last string is never closed, so the text does not parse, but the level before it can
    // still be picked out.
    const std::string damaged = R"({"levelCount": 6, "playerName": "Ann)";
    WriteFile(file_, damaged);
    ScopedLogCapture log;
    {
        // The limit covers the load as well as the save: the copy fails first, and the later set
        // must then refuse to touch the only remaining original.
        FileSizeLimit full(4);
        // The list names the keys to search for in text that does not parse.
        StoredSettings::UseBackend(std::make_unique<FileSettingsBackend>(file_, std::vector<std::string>{"levelCount"}));
        StoredSettings::SetInt("Sound", 0);
    }
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 6) << "what could be read is played";
    EXPECT_EQ(ReadFile(file_), damaged) << "never overwritten while no copy of it exists";
    // The half-written copy has to be removed too, or it would look like a good one.
    EXPECT_EQ(SettingsEntries(), (std::set<std::string>{"prefs.json"}));
    ASSERT_EQ(log.Count(Level::Warning), 2u);
    EXPECT_NE(log.Lines()[0].text.find("could not keep a copy"), std::string::npos) << log.Lines()[0].text;
}

// Text that does not parse, and what must be found in it for the single key "levelCount".
struct RescueCase {
    const char* name;
    std::string contents;
    SettingsMap rescued;
};

class StoredSettingsRescueTest : public StoredSettingsFileTest, public ::testing::WithParamInterface<RescueCase> {};

// The player's level outlives a file that no longer parses as a whole.
TEST_P(StoredSettingsRescueTest, KeepsTheReadableLevelOfAFileThatDoesNotParse) {
    WriteFile(file_, GetParam().contents);
    ScopedLogCapture log;
    StoredSettings::UseBackend(std::make_unique<FileSettingsBackend>(file_, std::vector<std::string>{"levelCount"}));
    EXPECT_EQ(log.Count(Level::Warning), 1u);
    EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt"), GetParam().contents);
    EXPECT_EQ(OnDisk(), GetParam().rescued) << "what was rescued is on disk before any save";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredSettingsRescueTest,
    ::testing::Values(
        RescueCase{"TornWrite", R"({"Sound": 0, "levelCount": 7, "player)", {{"levelCount", 7}}},
        RescueCase{"TrailingBrace", "{\"levelCount\" : 12 }}", {{"levelCount", 12}}},
        RescueCase{"StrayBytesFirst", std::string("\0\x01{\"levelCount\":\n  3,", 21), {{"levelCount", 3}}},
        RescueCase{"Text", R"({"levelCount": "5", )", {{"levelCount", std::string("5")}}},
        RescueCase{"LastOneWins", R"({"levelCount": 2, "levelCount": 9,)", {{"levelCount", 9}}},
        RescueCase{"Real", R"({"levelCount": 3.5,)", {}},
        RescueCase{"TooLarge", R"({"levelCount": 99999999999,)", {}},
        RescueCase{"OtherKey", R"({"levelCountdown": 4,)", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two games on one settings file (two windows): every save lands and every read parses.
TEST_F(StoredSettingsFileTest, TwoGamesSavingToOneFileNeverBreakIt) {
    constexpr int kSaves = 60;
    // From here two processes run the same loop on one path, told apart by `other`, which is 0 in
    // the child. Each builds its own backend after the fork.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    FileSettingsBackend backend(file_);
    // Counted by hand, since a failed EXPECT in the child would never reach the parent's test
    // result. The child reports through its exit status instead.
    int failures = 0;
    for (int save = 0; save < kSaves; ++save) {
        failures += backend.StoreAll({{"levelCount", save + 1}, {"game", other == 0 ? 1 : 2}}).ok ? 0 : 1;
        if (other != 0) {
            engine::Json parsed;
            // The parent reads while the child may be in the middle of a save. A half-written file
            // would not parse, and a missing one reads as empty, so either adds a failure.
            engine::ParseJson(ReadFile(file_), parsed);
            failures += parsed.is_object() && parsed.contains("levelCount") ? 0 : 1;
        }
    }
    // _exit skips destructors and the rest of the test run. A normal return would let the child
    // delete the shared folder and go on to run the remaining tests a second time.
    if (other == 0) _exit(failures == 0 ? 0 : 1);
    int status = 0;
    // Waiting comes before the folder is listed, as a child still saving could own a temp file at
    // that moment.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other game's saves failed";
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(SettingsEntries(), (std::set<std::string>{"prefs.json"}));
}

// The byte 0xff cannot occur in UTF-8, and JSON text has to be UTF-8. One such name must not stop
// the other keys from being saved; what becomes of the name is left open here.
TEST_F(StoredSettingsFileTest, TextThatIsNotUtf8StillSaves) {
    UseFile();
    StoredSettings::SetString("playerName", "An\xff");
    StoredSettings::SetInt("levelCount", 4);
    EXPECT_EQ(OnDisk().at("levelCount"), SettingsValue(4));
}

// Bytes that are not UTF-8, or the escape of half a surrogate pair, make the JSON reader
// refuse the whole file: the name keeps its readable part, the level stays, and the
// damaged bytes are kept in a copy.
struct BrokenName {
    const char* name;
    std::string stored;  // the JSON text of the name, between its quotes
    std::string kept;
};

class StoredSettingsBrokenNameTest : public StoredSettingsFileTest,
                                     public ::testing::WithParamInterface<BrokenName> {};

// UseFile names no rescue keys, so the level of 7 survives because the text is repaired and then
// read as a whole. The second load must be silent, which shows that the repaired text has replaced
// the damaged file.
TEST_P(StoredSettingsBrokenNameTest, KeepsTheValidPartOfTheName) {
    const std::string contents = "{\"levelCount\": 7, \"playerName\": \"" + GetParam().stored + "\"}";
    WriteFile(file_, contents);
    ScopedLogCapture log;
    UseFile();
    EXPECT_EQ(StoredSettings::GetString("playerName"), GetParam().kept);
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 7);
    EXPECT_EQ(log.Count(Level::Warning), 1u);
    EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt"), contents);
    ScopedLogCapture nextStart;
    EXPECT_EQ(OnDisk(), (SettingsMap{{"levelCount", 7}, {"playerName", GetParam().kept}}));
    EXPECT_TRUE(nextStart.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoredSettingsBrokenNameTest,
    ::testing::Values(BrokenName{"StrayByte", "An\xffn", "Ann"},
                      BrokenName{"CutSequence", "Zo\xc3", "Zo"},
                      BrokenName{"Overlong", "A\xc0\xaf" "B", "AB"},
                      BrokenName{"EncodedSurrogate", "X\xed\xa0\x80Y", "XY"},
                      BrokenName{"LoneHighSurrogate", "Eve\\ud83d", "Eve"},
                      BrokenName{"LoneLowSurrogate", "\\ude00Ida", "Ida"},
                      BrokenName{"HighThenLetter", "\\ud83dA", "A"},
                      BrokenName{"GoodPairNextToABadByte", "\\ud83d\\ude00\xfe!", "\xf0\x9f\x98\x80!"},
                      BrokenName{"EscapedQuoteAndUtf8Kept", "\\\"\xc3\xa9\\\"\xff", "\"\xc3\xa9\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A run killed between writing its temp file and renaming it leaves the temp file: the
// next start removes those of processes that are gone, never a live writer's.
TEST_F(StoredSettingsFileTest, AStartRemovesTheTempFilesOfDeadWritersOnly) {
    // The child exists only to provide the number of a process that is surely gone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);  // reaped: its pid is free
    const std::string dead = "prefs.json.tmp-" + std::to_string(child) + "-0-123";
    // The process that started this test run serves as the live writer. It is not the backend's
    // own process, so the file is spared because its owner lives.
    const std::string live = "prefs.json.tmp-" + std::to_string(getppid()) + "-3-456";
    // The last two must stay for other reasons: "notapid" names no process, and "other.json"
    // belongs to a different settings file even though its writer is dead.
    for (const std::string& name :
         {dead, live, std::string("prefs.json.tmp-notapid"), std::string("other.json.tmp-") + std::to_string(child) + "-0-1"})
        WriteFile(folder_ / name, "{}");
    WriteFile(file_, R"({"levelCount": 3})");
    UseFile();
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), 3);
    EXPECT_EQ(SettingsEntries(), (std::set<std::string>{"prefs.json", live, "prefs.json.tmp-notapid"}));
    // Checked on its own, because the listing above holds only names that begin with "prefs.json".
    EXPECT_TRUE(fs::exists(folder_ / ("other.json.tmp-" + std::to_string(child) + "-0-1")));
}

TEST(StoredSettingsTest, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>(
        SettingsMap{{"playerName", std::string("Ann")}, {"levelCount", 3}}));
    // No conversion in either direction. The asked-for defaults differ from the stored values, so
    // a wrong read could not pass by chance.
    EXPECT_EQ(StoredSettings::GetInt("playerName", 7), 7);
    EXPECT_EQ(StoredSettings::GetString("levelCount", "none"), "none");
    EXPECT_TRUE(StoredSettings::HasKey("playerName"));
    EXPECT_EQ(StoredSettings::GetInt("missing", 9), 9);
    EXPECT_EQ(StoredSettings::GetString("missing"), "");

    StoredSettings::SetInt("playerName", 1);
    EXPECT_EQ(StoredSettings::GetInt("playerName"), 1) << "a set replaces the value whatever its type";
    EXPECT_EQ(StoredSettings::GetString("playerName", "none"), "none");
    // There is no fixture here, so the test itself leaves an empty backend behind.
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
}

TEST(StoredSettingsTest, SwitchingBackendDropsTheOldValues) {
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
    StoredSettings::SetInt("levelCount", 5);
    // The new backend brings its own values and nothing is carried over: the level of 5 is gone,
    // and Sound gives the stored 0 rather than the default 1.
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>(SettingsMap{{"Sound", 0}}));
    EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
    EXPECT_EQ(StoredSettings::GetInt("Sound", 1), 0);
    StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
}

}  // namespace
}  // namespace engine
