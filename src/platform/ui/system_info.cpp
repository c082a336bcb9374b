#include "platform/ui/system_info.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/utsname.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

constexpr int kModelCapacity = 256;

EM_JS(void, BrowserPlatform, (char* buffer, int capacity), {
  const text = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || 'web';
  stringToUTF8(text, buffer, capacity);
});

}  // namespace

std::string SystemInfo::deviceModel() {
  std::string model(kModelCapacity, '\0');
  BrowserPlatform(model.data(), kModelCapacity);
  model.resize(std::char_traits<char>::length(model.c_str()));
  return model.empty() ? "web" : model;
}
#else
std::string SystemInfo::deviceModel() {
  utsname names{};
  if (uname(&names) != 0) return "desktop";
  return std::string(names.sysname) + " " + names.machine;
}
#endif

}  // namespace engine
