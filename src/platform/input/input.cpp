/*
 * Buffers input as it arrives and hands it to game code one frame at a time. The Feed calls append
 * to the queued half of a shared state, Latch moves that into the frame half during the world's
 * Input phase, and the getters read the latched data. Input fed after Latch has run therefore
 * shows up in the next frame.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/input/screen.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

struct PointerState {
  // Filled by the front end between frames.
  std::vector<PointerStep> queued;
  std::string queuedText;
  std::vector<KeyCode> queuedKeys;
  bool primaryHeld = false;  // as seen by the feed, to filter secondary fingers
  int primaryId = 0;

  // What the current frame reads.
  std::vector<PointerStep> frame;
  std::string frameText;
  std::vector<KeyCode> frameKeys;
  bool down = false, up = false, held = false;
  Vector2 position;  // top-left origin
  // Until the first pointer event the position is unknown (a phone before its first touch);
  // it then reads as the middle of the screen, not as a corner.
  bool positionKnown = false;
};

PointerState& state() {
  static PointerState s;
  return s;
}

// Swapping and then clearing drops last frame's data while letting the two buffers trade storage.
void Latch() {
  PointerState& s = state();
  s.frame.swap(s.queued);
  s.queued.clear();
  s.frameText.swap(s.queuedText);
  s.queuedText.clear();
  s.frameKeys.swap(s.queuedKeys);
  s.queuedKeys.clear();
  // Down and up last one frame, while held carries over. A press and release latched together
  // leave down and up true but held false.
  s.down = s.up = false;
  for (const PointerStep& step : s.frame) {
    s.position = {static_cast<float>(step.x), static_cast<float>(step.y)};
    s.positionKnown = true;
    if (step.phase == PointerPhase::Down && !s.held) {
      s.held = true;
      s.down = true;
    } else if (step.phase == PointerPhase::Up && s.held) {
      s.held = false;
      s.up = true;
    }
  }
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && state().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state().up; }
bool Input::GetMouseButton(int button) { return button == 0 && state().held; }

Vector3 Input::mousePosition() {
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  if (!state().positionKnown) return {width / 2, height / 2, 0};
  // Flips y: at height 600, a pointer 100 pixels from the top reads as 500.
  const Vector2 p = state().position;
  return {p.x, height - p.y, 0};
}

const std::string& Input::inputString() { return state().frameText; }

bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = state().frameKeys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::FeedPointer(const PointerStep& step, int pointerId) {
  PointerState& s = state();
  if (step.phase == PointerPhase::Down) {
    if (s.primaryHeld) return;
    s.primaryHeld = true;
    s.primaryId = pointerId;
  } else {
    // With no finger down, moves from any pointer pass, so a hovering mouse still updates the
    // position.
    if (s.primaryHeld && pointerId != s.primaryId) return;
    if (step.phase == PointerPhase::Up) {
      // A release without a tracked press is dropped, as happens when Reset runs while a finger is
      // down.
      if (!s.primaryHeld) return;
      s.primaryHeld = false;
    }
  }
  s.queued.push_back(step);
}

void Input::FeedText(std::string_view utf8) { state().queuedText.append(utf8); }
void Input::FeedKey(KeyCode key) { state().queuedKeys.push_back(key); }

// The reference is to live state, so its contents change at the next Latch or Reset.
const std::vector<PointerStep>& Input::frameSteps() { return state().frame; }

void Input::Reset() { state() = PointerState{}; }

void InstallInput(World& world) {
  static World* installedIn = nullptr;
  // Guards against a second hook on the same world, whose extra Latch would swap in an empty queue
  // and wipe the frame's input.
  if (installedIn == &world) return;
  installedIn = &world;
  world.AddPhaseHook(FramePhase::Input, Latch);
}

}  // namespace engine
