/*
 * Turns a file's text into Json, reporting a missing file, a failed read or a parse error as one
 * message that starts with the path.
 */
#include "platform/data/json_file.h"

#include "platform/base/files/regular_file.h"

namespace engine {

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  const RegularFileRead read = ReadDataFile(path);
  if (read.problem == RegularFileRead::Problem::Missing) {
    error = path + ": no such file";
    return false;
  }
  if (read.error) {
    error = path + ": " + *read.error;
    return false;
  }
  if (auto failure = ParseJson(read.text, out)) {
    error = path + ": " + failure->Describe();
    return false;
  }
  return true;
}

}  // namespace engine
