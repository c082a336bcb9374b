#include "platform/render/resolution_governor.h"

#include <algorithm>

namespace engine {

namespace {

// The first frames compile shaders and upload the scene: they say nothing about the rate.
constexpr int kWarmupFrames = 30;
// Half a second at 60 Hz: long enough that one hitch does not count, short enough that a
// slow scene is fixed before the player notices.
constexpr int kWindowFrames = 30;
// A window is slow when most of its frames miss 45 per second, quick when nearly all
// make 55.
constexpr double kSlowFrameSeconds = 1.0 / 45;
constexpr double kQuickFrameSeconds = 1.0 / 55;
constexpr int kQuickFramesForQuickWindow = kWindowFrames * 9 / 10;
// Raising is slower than lowering, so a scene on the edge does not flicker between two.
constexpr int kQuickWindowsToRaise = 10;
// A frame this long is a pause (a tab coming back, a scene load), not a slow frame.
constexpr double kHitchSeconds = 0.25;
// Each step takes about a third of the pixels away, or gives them back.
constexpr float kStep = 0.8f;
constexpr float kLowestScale = 0.5f;
constexpr float kLowestPixelRatio = 1.0f;

}  // namespace

ResolutionGovernor::ResolutionGovernor() : warmupLeft_(kWarmupFrames) {}

float ResolutionGovernor::PixelRatio(float deviceRatio, float maxRatio) const {
  const float capped = std::min(deviceRatio, maxRatio);
  return std::max(capped * scale_, std::min(capped, kLowestPixelRatio));
}

bool ResolutionGovernor::AddFrame(double seconds) {
  if (warmupLeft_ > 0) {
    --warmupLeft_;
    return false;
  }
  if (seconds >= kHitchSeconds || seconds < 0) return false;
  ++framesInWindow_;
  if (seconds > kSlowFrameSeconds) ++slowInWindow_;
  if (seconds <= kQuickFrameSeconds) ++quickInWindow_;
  if (framesInWindow_ < kWindowFrames) return false;

  const float before = scale_;
  if (slowInWindow_ * 2 > kWindowFrames) {
    scale_ = std::max(scale_ * kStep, kLowestScale);
    quickWindows_ = 0;
  } else if (quickInWindow_ >= kQuickFramesForQuickWindow && ++quickWindows_ >= kQuickWindowsToRaise) {
    scale_ = std::min(scale_ / kStep, 1.0f);
    quickWindows_ = 0;
  } else if (quickInWindow_ < kQuickFramesForQuickWindow) {
    quickWindows_ = 0;
  }
  framesInWindow_ = slowInWindow_ = quickInWindow_ = 0;
  return scale_ != before;
}

}  // namespace engine
