#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/game_object.h"
#include "platform/services/script/input_script.h"

namespace game {

// The --autoplay pilot's part on the screens around the race: it taps through them as a
// player would, with a finger on the button once it has been in view a moment. It gives
// a name on the name entry, searches on the finding-players screen, continues after a win
// and retries after a loss or a draw, so a long run plays level after level.
class ScreenPilot {
 public:
  using PointerSink = std::function<void(const engine::PointerStep&)>;
  // How long a button is in view before the pilot taps it (real seconds).
  static constexpr double kLookSeconds = 1.0;
  static constexpr const char* kPilotName = "Pilot";

  explicit ScreenPilot(PointerSink sink);

  // Once a frame, before the frame's input is read.
  void Step();

 private:
  // The button a player would tap next, or null. A button is tapped once: the screens'
  // buttons act on their first press.
  engine::GameObject* NextButton();

  PointerSink sink_;
  engine::Handle<engine::GameObject> seen_;
  double seenAt_ = 0;
  bool fingerDown_ = false;
  engine::Handle<engine::GameObject> pressed_;
  engine::PointerStep lift_;
  std::vector<engine::Handle<engine::GameObject>> tapped_;
  // The objects named as the buttons, looked up again only when objects were made,
  // renamed, switched on or off, or destroyed.
  std::vector<engine::Handle<engine::GameObject>> named_;
  uint64_t namedAt_ = 0;
  bool looked_ = false;
};

}  // namespace game
