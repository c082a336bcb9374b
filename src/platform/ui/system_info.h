#pragma once

#include <functional>
#include <string>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
 public:
  // A model identifier: on the web the browser's platform string (for example
  // "iPhone" or "Linux armv8l"), on desktop and headless the operating system and
  // machine ("Linux x86_64"). Never empty.
  static std::string deviceModel();

  // Where deviceModel() asks instead of the platform, so a test can stand in for a
  // given phone; an empty query gives the platform back. An answer that is empty
  // reads as the platform's own.
  using ModelQuery = std::function<std::string()>;
  static void SetModelQueryForTests(ModelQuery query);
};

}  // namespace engine
