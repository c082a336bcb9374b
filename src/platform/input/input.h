#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math/vector.h"
#include "platform/services/script/input_script.h"

namespace engine {

class World;

// Keys a text field needs beyond the characters themselves.
enum class KeyCode { Backspace, Enter, Escape };

// The primary pointer as game code sees it, latched once per frame: mouse button 0 on
// desktop, the first finger on the web, the script in headless runs. A press and a
// release that both arrive before one frame are both reported in that frame.
class Input {
 public:
  // Only button 0 (the primary pointer) exists; other buttons read false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  // Pixels with the origin at the bottom-left corner and y going up, z = 0, so it can be
  // handed to a camera's screen-to-world conversion as it is.
  static Vector3 mousePosition();

  // Characters typed since the previous frame (UTF-8) and keys pressed in it.
  static const std::string& inputString();
  static bool GetKeyDown(KeyCode key);

  // Front ends call these between frames; positions are drawable pixels from the
  // top-left corner, as windows, browsers and scripts report them. Pointer ids tell
  // fingers apart: only the finger that went down first while none was down counts,
  // the others are ignored until it lifts.
  static void FeedPointer(const PointerStep& step, int pointerId = 0);
  static void FeedText(std::string_view utf8);
  static void FeedKey(KeyCode key);

  // Each pointer change of the current frame in arrival order, top-left pixels; the
  // screen interface replays them so a tap shorter than a frame still hits its button.
  static const std::vector<PointerStep>& frameSteps();

  // Forgets all state and queued input (tests, scene restarts).
  static void Reset();
};

// Latches queued input at the start of every frame. Call once; later calls do nothing.
void InstallInput(World& world);

}  // namespace engine
