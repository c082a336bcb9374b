#pragma once
// Reading a JSON file: the file's name and the place in it on every failure.
#include <string>

#include "platform/base/json/json.h"
#include "platform/base/json/json_reader.h"

namespace engine {

// False, with error "<path>: ..." naming the place, when the file is missing or does not parse.
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);

}  // namespace engine
