/*
 * Answers which device the game runs on, from the browser's platform string on the web or uname
 * elsewhere. A query set by a test is asked first, and each platform branch has a fixed word to
 * fall back on.
 */
#include "platform/ui/system_info.h"

#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/utsname.h>
#endif

namespace engine {

namespace {

SystemInfo::ModelQuery& StandIn() {
  static SystemInfo::ModelQuery query;
  return query;
}

#ifdef __EMSCRIPTEN__
constexpr int kModelCapacity = 256;

EM_JS(void, BrowserPlatform, (char* buffer, int capacity), {
  const text = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || 'web';
  stringToUTF8(text, buffer, capacity);
});

std::string PlatformModel() {
  std::string model(kModelCapacity, '\0');
  BrowserPlatform(model.data(), kModelCapacity);
  // Cuts the zero padding after the text; without this the string would keep all 256 characters
  // and never test as empty.
  model.resize(std::char_traits<char>::length(model.c_str()));
  return model.empty() ? "web" : model;
}
#else
std::string PlatformModel() {
  utsname names{};
  if (uname(&names) != 0) return "desktop";
  return std::string(names.sysname) + " " + names.machine;
}
#endif

}  // namespace

std::string SystemInfo::deviceModel() {
  if (const ModelQuery& query = StandIn()) {
    if (std::string model = query(); !model.empty()) return model;
  }
  return PlatformModel();
}

void SystemInfo::SetModelQueryForTests(ModelQuery query) { StandIn() = std::move(query); }

}  // namespace engine
