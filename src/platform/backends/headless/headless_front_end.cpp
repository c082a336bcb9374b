/*
 * Calls the frame function in a tight loop with a constant time step until it returns false, and
 * answers each screenshot request with an error line.
 */
#include "platform/backends/headless/headless_front_end.h"

namespace engine {

namespace {

// Independent of the real time taken: 600 frames are 10 seconds of game time.
constexpr double kFrameSeconds = 1.0 / 60.0;

class HeadlessFrontEnd final : public FrontEnd {
 public:
  std::string_view name() const override { return "headless"; }
  bool hasGraphics() const override { return false; }

  void Run(FrameFunction frame) override {
    while (frame(kFrameSeconds)) {
    }
  }

  std::optional<std::string> SaveScreenshot(const std::filesystem::path& file) override {
    return file.string() + ": no screenshot in a headless run (nothing is drawn)";
  }
};

}  // namespace

std::unique_ptr<FrontEnd> CreateHeadlessFrontEnd() { return std::make_unique<HeadlessFrontEnd>(); }

}  // namespace engine
