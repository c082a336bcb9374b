#pragma once

#include <string>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
 public:
  // A model identifier: on the web the browser's platform string (for example
  // "iPhone" or "Linux armv8l"), on desktop and headless the operating system and
  // machine ("Linux x86_64"). Never empty.
  static std::string deviceModel();
};

}  // namespace engine
