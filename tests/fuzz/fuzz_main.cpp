// libFuzzer's entry points; the target comes from RACE_FUZZ_TARGET (tools/fuzz sets it).
//
// An exception of the JSON library escaping a loader is a known defect of JSON reading,
// fixed where files are read: it would end every run at its first hit and hide whatever
// else the fuzzer can find, so here it is counted, one input per kind is kept in
// RACE_FUZZ_JSON_DEFECTS, and fuzzing goes on. Anything else stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/json/json.h"

#include "fuzz/fuzz_targets.h"

namespace {

const fuzz::Target* target = nullptr;
std::map<std::string, long long> jsonDefects;  // exception message -> inputs that threw it

void ReportJsonDefects() {
  for (const auto& [message, count] : jsonDefects)
    std::fprintf(stderr, "race_fuzz: JSON exception \"%s\" escaped a loader on %lld inputs\n", message.c_str(), count);
}

void NoteJsonDefect(const engine::JsonError& error, std::string_view input) {
  if (jsonDefects[error.what()]++ > 0) return;
  std::fprintf(stderr, "race_fuzz: JSON reading defect: %s\n", error.what());
  const char* folder = std::getenv("RACE_FUZZ_JSON_DEFECTS");
  if (folder == nullptr) return;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file =
      std::filesystem::path(folder) / ("exception-" + std::to_string(jsonDefects.size()));
  std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("RACE_FUZZ_TARGET");
  target = name != nullptr ? fuzz::FindTarget(name) : nullptr;
  if (target == nullptr) {
    std::fprintf(stderr, "race_fuzz: set RACE_FUZZ_TARGET to one of:");
    for (const fuzz::Target& known : fuzz::Targets()) std::fprintf(stderr, " %s", known.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  fuzz::SetUp();
  std::atexit(fuzz::TearDown);
  std::atexit(ReportJsonDefects);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    target->run(input);
  } catch (const engine::JsonError& error) {
    NoteJsonDefect(error, input);
  }
  return 0;
}
