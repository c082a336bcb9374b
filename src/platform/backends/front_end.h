#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/script/input_script.h"

namespace engine {

// One frame of the game: gets the real seconds since the previous frame, returns false
// to end the run.
using FrameFunction = std::function<bool(double realDeltaSeconds)>;
// The primary pointer in drawable pixels, origin top left (mouse, first finger, script).
using PointerFunction = std::function<void(const PointerStep&)>;

// What the app needs from the place the game runs in: a loop, the primary pointer and,
// where there are pixels, a way to save them. The drawable size goes to engine::Screen.
// The app picks one of the backends' front ends; nothing else in the game names them.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  virtual std::string_view name() const = 0;
  // False for headless: no GL context, nothing is drawn.
  virtual bool hasGraphics() const = 0;

  // Pointer input arrives before the frame in which it happened.
  void SetPointerFunction(PointerFunction pointer) { pointer_ = std::move(pointer); }

  // Runs frames until the frame function returns false or the player closes the window.
  // The web front end hands the loop to the browser and never returns.
  virtual void Run(FrameFunction frame) = 0;

  // Saves the frame just drawn (before it is shown) as a PNG; an error line otherwise.
  virtual std::optional<std::string> SaveScreenshot(const std::filesystem::path& file) = 0;

  // Work that may wait until the player sees the game: calls `step` until it returns
  // false. The web page runs one step at a time between frames, from the first frame
  // that shows the scene it ends in (a start-up scene that hands over at once does not
  // count): a page is judged by how soon its first picture comes. Elsewhere it all runs
  // here, so it is done before the first frame.
  virtual void RunAfterFirstPicture(std::function<bool()> step) {
    while (step()) {
    }
  }

 protected:
  void DeliverPointer(const PointerStep& step) const {
    if (pointer_) pointer_(step);
  }

 private:
  PointerFunction pointer_;
};

}  // namespace engine
