/*
 * Registers one handler for a whole family of debug actions; it searches the world at each tap, so
 * buttons made after the installation are found too.
 */
#include "platform/ui/button_taps.h"

#include <string>
#include <string_view>

#include "platform/base/debug_log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/debug_actions.h"
#include "platform/ui/button.h"

namespace engine {

namespace {
constexpr std::string_view kTapFamily = "tap:";
}  // namespace

void InstallButtonTaps() {
  if (DebugActions::Has(kTapFamily)) return;
  DebugActions::OnUnowned(std::string(kTapFamily), [](std::string_view name) {
    for (Button* button : World::Current().FindObjectsOfType<Button>()) {
      if (!button->enabled() || button->gameObject().name() != name) continue;
      button->Click();
      // Leaving at once also matters because the click may have destroyed buttons that are still
      // in the list.
      return;
    }
    Debug::LogWarning("tap: no active button named '" + std::string(name) + "'");
  });
}

}  // namespace engine
