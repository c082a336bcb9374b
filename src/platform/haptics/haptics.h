#pragma once

#include <functional>
#include <string_view>

// Short vibrations. Each request is checked against the global on/off flag first and
// written to the trace ({"kind": "haptic", "type", "dropped"}) whether it was played or
// dropped. On the web a request becomes a navigator.vibrate pattern; desktop and
// headless runs have no vibration motor, so nothing is felt there.
namespace engine {

enum class HapticType { Light, Success, Failure, Medium };

class Haptics {
 public:
  static void Light();
  // A firmer tap than Light, for the moments that stand out from the crowd's ticks.
  static void Medium();
  static void Success();
  static void Failure();

  // On when the application starts; it outlives scene loads.
  static bool enabled();
  static void SetEnabled(bool on);

  // Where played requests go instead of the platform's motor (tests).
  using Motor = std::function<void(HapticType)>;
  static void SetMotorForTests(Motor motor);
};

std::string_view HapticTypeName(HapticType type);

}  // namespace engine
