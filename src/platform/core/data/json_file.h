#pragma once
// Reading a whole JSON file for loaders that report failures as text instead of throwing.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// False, with error naming the file, when it is missing or not valid JSON.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace engine
