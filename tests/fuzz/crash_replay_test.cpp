// Every input that once crashed a loader under the fuzzer (tests/fuzz/crashes/<target>/)
// is loaded again: the fault it found must stay fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// The scratch folders are made once for all targets, since linking the assets for every test would
// be slow.
class CrashReplayTest : public ::testing::TestWithParam<fuzz::Target> {
 protected:
  static void SetUpTestSuite() { fuzz::SetUp(); }
  static void TearDownTestSuite() { fuzz::TearDown(); }
};

TEST_P(CrashReplayTest, KeptInputsLoadWithoutCrashing) {
  const fs::path folder = fs::path(RACE_TEST_DATA_DIR) / "fuzz" / "crashes" / GetParam().name;
  std::vector<fs::path> inputs;
  // A target with no folder has no kept inputs, and its test passes without doing anything.
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  // Directory order is unspecified; sorting makes every run replay the inputs in the same order.
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // There is nothing to compare: returning is the pass. An exception that gets out fails the
    // test under the path traced above.
    GetParam().run(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CrashReplayTest, ::testing::ValuesIn(fuzz::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
