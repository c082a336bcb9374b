/*
 * Opens a GLFW window with an OpenGL ES context and runs the game's frames in it. Callbacks run by
 * glfwPollEvents at the top of each loop pass turn mouse, keyboard, focus and resize events into
 * calls on Input, Screen, AppEvents and the pointer function, so a frame sees the input that came
 * before it. After the frame, the loop sets the swap interval, swaps buffers and sleeps if a rate
 * is requested. The factory must start GLFW and make the context current before the loop runs; the
 * front end's destructor shuts GLFW down again.
 */
#include "platform/backends/desktop/desktop_front_end.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/backends/desktop/png_capture.h"
#include "platform/base/debug_log.h"
#include "platform/base/time.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/services/app_events.h"
#include "platform/ui/font.h"

namespace engine {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr int kGlesMajor = 3;
constexpr int kGlesMinor = 0;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;
constexpr const char* kTitle = "Race";

// The last GLFW error, so a failed start can say why in its one line.
std::string& LastGlfwError() {
  // Holds a copy, because GLFW keeps the description valid only until the error callback returns.
  static std::string text;
  return text;
}

class DesktopFrontEnd final : public FrontEnd {
 public:
  explicit DesktopFrontEnd(GLFWwindow* window) : window_(window) {
    // The callbacks below are captureless lambdas, as GLFW takes plain function pointers; they
    // find this object through the window's user pointer, so it has to be set first.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
      if (button == GLFW_MOUSE_BUTTON_LEFT) Self(w).OnButton(action == GLFW_PRESS);
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Self(w).OnCursor(x, y); });
    // Typed characters reach text fields and the tester's keys.
    glfwSetCharCallback(window_, [](GLFWwindow*, unsigned int codePoint) {
      std::string typed;
      AppendUtf8(typed, codePoint);
      Input::FeedText(typed);
    });
    // The editing keys a text field needs; held keys repeat like typed characters do.
    glfwSetKeyCallback(window_, [](GLFWwindow*, int key, int, int action, int) {
      // Press and repeat both pass; dropping the release keeps one tap from counting twice.
      if (action == GLFW_RELEASE) return;
      if (key == GLFW_KEY_BACKSPACE) Input::FeedKey(KeyCode::Backspace);
      if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) Input::FeedKey(KeyCode::Enter);
      if (key == GLFW_KEY_ESCAPE) Input::FeedKey(KeyCode::Escape);
    });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
      Self(w).focused_ = focused == GLFW_TRUE;
      Self(w).UpdateVisibility();
    });
    glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
      Self(w).iconified_ = iconified == GLFW_TRUE;
      Self(w).UpdateVisibility();
    });
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow*, int width, int height) {
      Screen::SetSize(width, height);
    });
    int width = 0, height = 0;
    // The resize callback reports only later changes, so the starting size is pushed here.
    glfwGetFramebufferSize(window_, &width, &height);
    Screen::SetSize(width, height);
  }

  ~DesktopFrontEnd() override {
    // The window goes before glfwTerminate, which ends the library that the factory initialised.
    glfwDestroyWindow(window_);
    glfwTerminate();
  }

  std::string_view name() const override { return "desktop"; }
  bool hasGraphics() const override { return true; }

  void Run(FrameFunction frame) override {
    using Clock = std::chrono::steady_clock;
    // Starting from now makes the first delta nearly zero: it covers little more than the first
    // poll.
    Clock::time_point previous = Clock::now();
    Clock::time_point nextFrame = previous;
    while (!glfwWindowShouldClose(window_)) {
      glfwPollEvents();
      const Clock::time_point now = Clock::now();
      const double delta = std::chrono::duration<double>(now - previous).count();
      previous = now;
      // Leaving here skips the swap, so the frame that ends the run is not presented.
      if (!frame(delta)) break;
      ApplySwapInterval();
      glfwSwapBuffers(window_);
      Pace(nextFrame);
    }
  }

  std::optional<std::string> SaveScreenshot(const std::filesystem::path& file) override {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    return SaveFramebufferPng(width, height, file);
  }

 private:
  static DesktopFrontEnd& Self(GLFWwindow* window) {
    return *static_cast<DesktopFrontEnd*>(glfwGetWindowUserPointer(window));
  }

  // Window coordinates are not pixels on high-density screens.
  PointerStep ToPixels(PointerPhase phase, double x, double y) const {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window_, &pixelWidth, &pixelHeight);
    // A 540-wide window with a 1080-wide framebuffer gives scale 2, so x = 100 becomes pixel 200.
    // A zero window size falls back to 1 instead of dividing by zero.
    const double scaleX = windowWidth > 0 ? static_cast<double>(pixelWidth) / windowWidth : 1.0;
    const double scaleY = windowHeight > 0 ? static_cast<double>(pixelHeight) / windowHeight : 1.0;
    return PointerStep{phase, x * scaleX, y * scaleY};
  }

  void OnButton(bool pressed) {
    // Repeated reports of the same state are dropped, so Down and Up strictly alternate.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    DeliverPointer(ToPixels(pressed ? PointerPhase::Down : PointerPhase::Up, x, y));
  }

  // Like a finger, the mouse only moves the pointer while it presses.
  void OnCursor(double x, double y) {
    if (pressed_) DeliverPointer(ToPixels(PointerPhase::Move, x, y));
  }

  // Focus and iconify changes arrive as separate events; each updates its own flag and then both
  // are combined here.
  void UpdateVisibility() { AppEvents::SetVisible(focused_ && !iconified_); }

  // Without a requested rate the display's refresh paces the loop; with one, a sleep does.
  void ApplySwapInterval() {
    // Interval 0 lets the swap return without waiting, leaving the rhythm to Pace; 1 waits for a
    // refresh. Using both waits at once could hold the loop below the requested rate.
    const int interval = Time::targetFrameRate() > 0 ? 0 : 1;
    if (interval != swapInterval_) {
      glfwSwapInterval(interval);
      swapInterval_ = interval;
    }
  }

  static void Pace(std::chrono::steady_clock::time_point& nextFrame) {
    using Clock = std::chrono::steady_clock;
    const int rate = Time::targetFrameRate();
    const Clock::time_point now = Clock::now();
    if (rate <= 0) {
      // Keeps the deadline current while the display sets the pace, so a rate requested later
      // counts from now and not from an old time.
      nextFrame = now;
      return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // The deadline advances from the previous deadline, not from now, so small oversleeps don't
    // add up. At rate 50 the period is 20 ms: with the last deadline at 100 ms and the frame done
    // at 107, the next is 120 and the sleep lasts 13 ms.
    nextFrame += period;
    // After a long stall start afresh rather than rushing to catch up.
    if (nextFrame < now) nextFrame = now;
    std::this_thread::sleep_until(nextFrame);
  }

  GLFWwindow* window_;
  bool pressed_ = false;
  bool focused_ = true;
  bool iconified_ = false;
  // Matches neither 0 nor 1, so the first frame always sets the interval.
  int swapInterval_ = -1;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateDesktopFrontEnd() {
  // GLFW accepts this call before glfwInit, which lets a failed initialisation leave its reason
  // for the log line.
  glfwSetErrorCallback([](int, const char* description) { LastGlfwError() = description; });
  if (glfwInit() != GLFW_TRUE) {
    Debug::Log("no display (" + LastGlfwError() + "): running headless");
    return nullptr;
  }
  // Hints affect only windows created afterwards, so they all precede glfwCreateWindow.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kGlesMajor);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kGlesMinor);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, kDepthBits);
  glfwWindowHint(GLFW_STENCIL_BITS, kStencilBits);
  GLFWwindow* window = glfwCreateWindow(kDefaultWidth, kDefaultHeight, kTitle, nullptr, nullptr);
  if (window == nullptr) {
    Debug::Log("no OpenGL ES 3 window (" + LastGlfwError() + "): running headless");
    // No front end exists yet whose destructor would do this.
    glfwTerminate();
    return nullptr;
  }
  // glfwSwapInterval and GL calls act on the context current on the calling thread, so Run belongs
  // on this same thread.
  glfwMakeContextCurrent(window);
  return std::make_unique<DesktopFrontEnd>(window);
}

}  // namespace engine
