#include "platform/core/data/json_file.h"

#include <fstream>

namespace engine {

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": no such file";
    return false;
  }
  out = nlohmann::json::parse(file, nullptr, false);
  if (out.is_discarded()) {
    error = path + ": not valid JSON";
    return false;
  }
  return true;
}

}  // namespace engine
