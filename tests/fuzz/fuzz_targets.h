#pragma once
// What the fuzzer feeds: every file the game loads, one target per kind of file. The same
// targets run under libFuzzer (tools/fuzz) and replay the kept crash inputs in ./test.
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
  const char* name;
  // Loads `input` as that kind of file, the way the game does, and forgets it again. Any
  // outcome but a crash, a sanitizer report or a hang is fine: bad files are refused.
  void (*run)(std::string_view input);
  // The shipped files of this kind, relative to the assets folder: the fuzzer's seeds.
  const char* seedFolder;
};

const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

// Makes the scratch assets folder the targets load from (links to the shipped assets,
// so a fuzzed scene can name real templates). Call once before the first run.
void SetUp();
// Removes the scratch folder and gives the log back.
void TearDown();

}  // namespace fuzz
