#include "platform/backends/web/web_front_end.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/backends/web/web_debug_hook.h"
#include "platform/base/debug_log.h"
#include "platform/data/project_settings.h"
#include "platform/input/screen.h"
#include "platform/render/resolution_governor.h"
#include "platform/scene/world.h"
#include "platform/services/app_events.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kWebGlMajor = 2;

// The page's hooks (web/shell.html); a page without them still runs the game.
EM_JS(void, RaceNoteFirstFrame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, RaceAskForTap, (), {
  if (Module.askForTap) Module.askForTap(() => Module._race_player_gesture());
  else Module._race_player_gesture();
});

// Within the player's tap: the one moment a browser lets sound start.
EM_JS(void, RaceResumeAudio, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (const id in AL.contexts) {
    const context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state !== 'running') context.audioCtx.resume();
  }
});

// [left, top, right, bottom] in CSS pixels into `insets`; zeros without the page's probe.
EM_JS(void, RaceReadSafeArea, (double* insets), {
  const values = Module.safeAreaInsets ? Module.safeAreaInsets() : [0, 0, 0, 0];
  for (let i = 0; i < 4; i++) HEAPF64[(insets >> 3) + i] = values[i];
});

class WebFrontEnd final : public FrontEnd {
 public:
  WebFrontEnd() {
    // The page hands over the context it made with these same attributes while the files
    // downloaded; they make one here only on a page that did not.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = kWebGlMajor;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // Thin outlines and far humans shimmer without it; phone GPUs resolve it on chip.
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer needs nothing beyond WebGL2; asking the browser for each extension
    // emscripten knows costs a wait on the GPU process per extension before the first frame.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
      Debug::LogError("this browser offers no WebGL2: nothing can be drawn");
    } else {
      emscripten_webgl_make_context_current(context_);
    }
    FitCanvas();
    AppEvents::SetPlayerGesturePrompt([] { RaceAskForTap(); });

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    EmscriptenVisibilityChangeEvent status;
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) {
      AppEvents::SetVisible(!status.hidden);
    }
    InstallWebDebugHook();
  }

  std::string_view name() const override { return "web"; }
  bool hasGraphics() const override { return context_ > 0; }

  void Run(FrameFunction frame) override {
    frame_ = std::move(frame);
    previous_ = emscripten_get_now();
    // 0: at the browser's animation-frame rate. Never returns.
    emscripten_set_main_loop_arg(Step, this, 0, EM_TRUE);
  }

  std::optional<std::string> SaveScreenshot(const std::filesystem::path& file) override {
    return file.string() + ": the web build takes no screenshots (use the browser's)";
  }

  void RunAfterFirstPicture(std::function<bool()> step) override {
    laterWork_.push_back(std::move(step));
    if (pictureShown_ && laterWork_.size() == 1) ScheduleLaterWork();
  }

 private:
  static void Step(void* self) { static_cast<WebFrontEnd*>(self)->StepFrame(); }

  // A task of its own after the frame: the browser shows the frame first, and frames
  // keep their turn between steps.
  void ScheduleLaterWork() { emscripten_set_timeout(RunLaterStep, 0, this); }

  static void RunLaterStep(void* self) {
    auto& front = *static_cast<WebFrontEnd*>(self);
    if (front.laterWork_.empty()) return;
    const double started = emscripten_get_now();
    const bool more = front.laterWork_.front()();
    // The game's clock leaves the step out, as it leaves out the wait behind "Tap to
    // play": the next frame would otherwise jump ahead by the time the step took.
    front.previous_ += emscripten_get_now() - started;
    if (!more) front.laterWork_.erase(front.laterWork_.begin());
    if (!front.laterWork_.empty()) front.ScheduleLaterWork();
  }

  void StepFrame() {
    if (!frame_ || stopped_) return;
    FitCanvas();
    const double now = emscripten_get_now();
    // Behind "Tap to play" the game shows its first picture and its clock stands still,
    // so the opening (the camera's glide, the countdown) starts with the tap.
    const double delta = AppEvents::awaitingPlayerGesture() ? 0 : (now - previous_) / kMillisecondsPerSecond;
    previous_ = now;
    // A hidden page gets no frames; the gap when it returns is not a slow frame.
    if (AppEvents::isVisible() && delta > 0) resolution_.AddFrame(delta);
    RunQueuedWebDebugActions();
    PlayPointerSteps();
    // A scene asked for during a frame is loaded at its end: this frame draws this one.
    const int drawnScene = World::Current().activeSceneIndex();
    const double workStarted = emscripten_get_now();
    const bool more = frame_(delta);
    NoteWebFrameWork(emscripten_get_now() - workStarted);
    if (!more) {
      stopped_ = true;
      emscripten_cancel_main_loop();
    }
    TrimWebDebugTrace();
    NoteWebFrameDrawn(drawnScene);
    // The first picture: a frame that shows the scene it ends in (a start-up scene that
    // hands over to the next one at once shows nothing).
    if (!pictureShown_ && World::Current().activeSceneIndex() == drawnScene) {
      pictureShown_ = true;
      RaceNoteFirstFrame();
      if (!laterWork_.empty()) ScheduleLaterWork();
    }
    // Nobody sees the frame of a start-up scene that handed over: the next scene draws
    // within the same browser frame instead of a whole browser frame later.
    if (!pictureShown_ && !stopped_ && World::Current().activeSceneIndex() != drawnScene) StepFrame();
  }

  // Checked every frame: rotation, browser bars, zoom and the drawing resolution all
  // change the drawable size. The page's CSS keeps the canvas portrait and centred.
  void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double deviceRatio = emscripten_get_device_pixel_ratio();
    // Also under a held thumb (steering is one long touch): its points are measured in CSS
    // pixels and turned into drawn ones only by the frame that plays them.
    const double ratio = resolution_.PixelRatio(static_cast<float>(deviceRatio), ProjectSettings::Get().maxPixelRatio());
    if (ratio != pixelRatio_ && (primaryFinger_ || mousePressed_) && pointerSteps_.empty()) {
      // A thumb held still sends nothing: it is played again where it rests, so what
      // reads the pointer sees it in the new pixels at once.
      pointerSteps_.push_back({PointerPhase::Move, heldX_, heldY_});
    }
    pixelRatio_ = ratio;
    const int width = static_cast<int>(std::lround(cssWidth * pixelRatio_));
    const int height = static_cast<int>(std::lround(cssHeight * pixelRatio_));
    if (width <= 0 || height <= 0 || (width == Screen::width() && height == Screen::height() && sized_)) return;
    // Setting a size, even the same one, makes the browser build the drawing buffer anew;
    // the page sizes the canvas before it makes the context.
    int drawnWidth = 0, drawnHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &drawnWidth, &drawnHeight);
    if (drawnWidth != width || drawnHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    Screen::SetSize(width, height);
    // Rotation is what moves the notch: read the insets whenever the size changes.
    double insets[4] = {0, 0, 0, 0};
    RaceReadSafeArea(insets);
    const auto pixels = [this](double css) { return static_cast<float>(css * pixelRatio_); };
    Screen::SetSafeArea({pixels(insets[0]), pixels(insets[1]), pixels(insets[2]), pixels(insets[3])});
    sized_ = true;
  }

  // Kept in CSS pixels until a frame plays it: the drawing resolution may change first,
  // and a point must land in the pixels the frame lays its buttons out in.
  void DeliverCss(PointerPhase phase, long cssX, long cssY) {
    heldX_ = static_cast<double>(cssX);
    heldY_ = static_cast<double>(cssY);
    pointerSteps_.push_back({phase, heldX_, heldY_});
  }

  void PlayPointerSteps() {
    for (const CssPointerStep& step : pointerSteps_)
      DeliverPointer(PointerStep{step.phase, step.x * pixelRatio_, step.y * pixelRatio_});
    pointerSteps_.clear();
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& front = *static_cast<WebFrontEnd*>(self);
    bool released = false;
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (!touch.isChanged) continue;
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !front.primaryFinger_) {
        front.primaryFinger_ = true;
        front.primaryId_ = touch.identifier;
        front.DeliverCss(PointerPhase::Down, touch.targetX, touch.targetY);
      } else if (front.primaryFinger_ && touch.identifier == front.primaryId_) {
        const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        if (ended) front.primaryFinger_ = false;
        released = released || type == EMSCRIPTEN_EVENT_TOUCHEND;
        front.DeliverCss(ended ? PointerPhase::Up : PointerPhase::Move, touch.targetX, touch.targetY);
      }
    }
    // A lifted finger is played at once, inside the browser's touch event: phones open
    // the keyboard for a text field, and start audio, only from within a user gesture.
    if (released) front.StepFrame();
    // Handled: no scrolling, zooming, long-press menus or emulated mouse events.
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& front = *static_cast<WebFrontEnd*>(self);
    if (event->button != 0 || front.primaryFinger_) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      front.mousePressed_ = true;
      front.DeliverCss(PointerPhase::Down, event->targetX, event->targetY);
    } else if (front.mousePressed_) {
      const bool released = type == EMSCRIPTEN_EVENT_MOUSEUP;
      if (released) front.mousePressed_ = false;
      front.DeliverCss(released ? PointerPhase::Up : PointerPhase::Move, event->targetX, event->targetY);
    }
    return EM_TRUE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    AppEvents::SetVisible(!event->hidden);
    return EM_FALSE;
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  FrameFunction frame_;
  bool stopped_ = false;
  double previous_ = 0;
  double pixelRatio_ = 1;
  bool sized_ = false;
  bool pictureShown_ = false;
  std::vector<std::function<bool()>> laterWork_;
  ResolutionGovernor resolution_;
  bool primaryFinger_ = false;
  long primaryId_ = 0;
  bool mousePressed_ = false;
  struct CssPointerStep {
    PointerPhase phase;
    double x, y;
  };
  // Pointer steps no frame has played yet, and the held pointer's last point, in CSS pixels.
  std::vector<CssPointerStep> pointerSteps_;
  double heldX_ = 0, heldY_ = 0;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateWebFrontEnd() { return std::make_unique<WebFrontEnd>(); }

}  // namespace engine

// The page's "Tap to play" reports the tap from within it.
extern "C" EMSCRIPTEN_KEEPALIVE void race_player_gesture() {
  engine::OpenAudioDevice();
  engine::RaceResumeAudio();
  engine::AppEvents::PlayerGestureGiven();
}
