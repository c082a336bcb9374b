#include "platform/backends/web/web_debug_hook.h"

#include <algorithm>
#include <array>

#include <emscripten/emscripten.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/app_events.h"
#include "platform/services/debug_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

constexpr std::size_t kKeptTraceLines = 64;

std::vector<engine::Json>& TraceWindow() {
  static std::vector<engine::Json> lines;
  return lines;
}

std::vector<std::string>& QueuedActions() {
  static std::vector<std::string> names;
  return names;
}

// Where a control lands on the screen, [x, y, width, height] in drawable pixels from
// the top left, so a test can tap it without knowing the layout.
engine::Json RectOf(const Component& control) {
  const RectLayout* layout = control.GetComponent<RectLayout>();
  if (layout == nullptr) return nullptr;
  const UiRect r = layout->screenRect();
  return {r.x, r.y, r.width, r.height};
}

// Names from the root down ("Canvas/PlayerCard/Name"), so a test tells apart texts that
// share a name on different cards.
std::string PathOf(const Transform& transform) {
  std::string path = transform.gameObject().name();
  for (const Transform* up = transform.parent(); up != nullptr; up = up->parent())
    path = up->gameObject().name() + "/" + path;
  return path;
}

// The browser side: parses the snapshot and adds what only JS can see.
EM_JS(void, RaceInstallDebugFunction, (), {
  Module.raceDebug = () => {
    const state = JSON.parse(UTF8ToString(Module._race_debug_snapshot()));
    state.audio = 'none';
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (const id in AL.contexts) {
        const context = AL.contexts[id];
        if (context && context.audioCtx) state.audio = context.audioCtx.state;
      }
    }
    // The wasm memory as the browser holds it, and the part malloc has handed out.
    state.heap = {size: HEAP8.length, inUse: Module._race_debug_heap_in_use() >>> 0};
    return state;
  };
  Module.raceAction = (name) => {
    const size = lengthBytesUTF8(name) + 1;
    const text = _malloc(size);
    stringToUTF8(name, text, size);
    Module._race_debug_queue_action(text);
    _free(text);
  };
});

}  // namespace

void InstallWebDebugHook() {
  Trace::CaptureForTests(&TraceWindow());
  // Without a trace file nothing else sets the trace clock.
  Trace::SetClock([] { return std::pair{Time::time(), static_cast<long long>(Time::frameCount())}; });
  RaceInstallDebugFunction();
}

void TrimWebDebugTrace() {
  auto& lines = TraceWindow();
  if (lines.size() > kKeptTraceLines) lines.erase(lines.begin(), lines.end() - kKeptTraceLines);
}

// Module.raceFirstFrames[index]: performance.now() when a frame of that scene was first
// complete, for measuring how long a player waits for the first picture.
EM_JS(void, RaceNoteSceneDrawn, (int scene), {
  Module.raceFirstFrames = Module.raceFirstFrames || {};
  if (!(scene in Module.raceFirstFrames)) Module.raceFirstFrames[scene] = performance.now();
});

void NoteWebFrameDrawn(int drawnScene) {
  static int noted = -1;
  if (drawnScene == noted) return;
  noted = drawnScene;
  RaceNoteSceneDrawn(drawnScene);
}

namespace {
// About a second of frames at 60 a second: long enough to steady the mean.
constexpr size_t kFrameWorkWindow = 60;

struct FrameWorkWindow {
  std::array<double, kFrameWorkWindow> milliseconds{};
  size_t next = 0, filled = 0;
};

FrameWorkWindow& FrameWork() {
  static FrameWorkWindow window;
  return window;
}

engine::Json FrameWorkReport() {
  const FrameWorkWindow& window = FrameWork();
  double sum = 0, longest = 0;
  for (size_t i = 0; i < window.filled; ++i) {
    sum += window.milliseconds[i];
    longest = std::max(longest, window.milliseconds[i]);
  }
  const double mean = window.filled > 0 ? sum / static_cast<double>(window.filled) : 0;
  return {{"meanMs", mean}, {"maxMs", longest}, {"frames", window.filled}};
}
}  // namespace

void NoteWebFrameWork(double milliseconds) {
  FrameWorkWindow& window = FrameWork();
  window.milliseconds[window.next] = milliseconds;
  window.next = (window.next + 1) % kFrameWorkWindow;
  window.filled = std::min(window.filled + 1, kFrameWorkWindow);
}

void RunQueuedWebDebugActions() {
  // An action may queue another; that one waits for the next frame.
  std::vector<std::string> names = std::move(QueuedActions());
  QueuedActions().clear();
  for (const std::string& name : names) DebugActions::Run(name);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void race_debug_queue_action(const char* name) {
  engine::QueuedActions().emplace_back(name);
}

extern "C" EMSCRIPTEN_KEEPALIVE unsigned race_debug_heap_in_use() {
  return static_cast<unsigned>(mallinfo().uordblks);
}

// Called from Module.raceDebug(); the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* race_debug_snapshot() {
  using namespace engine;
  static std::string text;
  World& world = World::Current();
  engine::Json joysticks = engine::Json::array();
  for (const DynamicJoystick* stick : world.FindObjectsOfType<DynamicJoystick>()) {
    joysticks.push_back({{"name", stick->gameObject().name()},
                         {"horizontal", stick->Horizontal()},
                         {"vertical", stick->Vertical()},
                         {"held", stick->isHeld()},
                         {"rect", RectOf(*stick)}});
  }
  engine::Json buttons = engine::Json::array();
  for (const Button* button : world.FindObjectsOfType<Button>()) {
    buttons.push_back({{"name", button->gameObject().name()}, {"rect", RectOf(*button)}});
  }
  engine::Json inputFields = engine::Json::array();
  for (const InputField* field : world.FindObjectsOfType<InputField>()) {
    inputFields.push_back({{"name", field->gameObject().name()},
                           {"text", field->text()},
                           {"focused", field->isFocused()},
                           {"rect", RectOf(*field)}});
  }
  engine::Json texts = engine::Json::array();
  for (const Text* shown : world.FindObjectsOfType<Text>()) {
    texts.push_back({{"path", PathOf(shown->transform())}, {"text", shown->text}});
  }
  TrimWebDebugTrace();
  const engine::Json snapshot = {
      {"frame", Time::frameCount()},
      {"scene", world.activeSceneIndex()},
      {"screen", {Screen::width(), Screen::height()}},
      {"safeArea", {Screen::safeArea().left, Screen::safeArea().top, Screen::safeArea().right, Screen::safeArea().bottom}},
      {"awaitingTap", AppEvents::awaitingPlayerGesture()},
      {"visible", AppEvents::isVisible()},
      {"joysticks", joysticks},
      {"buttons", buttons},
      {"inputFields", inputFields},
      {"texts", texts},
      {"frameWork", FrameWorkReport()},
      {"trace", TraceWindow()},
  };
  text = snapshot.dump();
  return text.c_str();
}
