#pragma once

namespace engine {

// Keeps the frame rate of a page on a weak or very dense screen: it draws at the device
// pixel ratio, capped (a ratio of 3 draws 2.25 times the pixels of 2 for little a player
// sees), and lowers the drawing resolution on its own while frames run long, raising it
// again once they have been quick for a while. Frames are fed as real durations.
class ResolutionGovernor {
 public:
  ResolutionGovernor();

  // The drawable pixels per CSS pixel to draw at now: the device's ratio, capped, times
  // scale(), but never below one drawable pixel per CSS pixel where the device has that.
  float PixelRatio(float deviceRatio, float maxRatio) const;

  // One frame's real duration; returns true when the resolution changed.
  bool AddFrame(double seconds);

  // 1 at full resolution, lower while frames run long.
  float scale() const { return scale_; }

 private:
  float scale_ = 1;
  int warmupLeft_;
  int framesInWindow_ = 0;
  int slowInWindow_ = 0;
  int quickInWindow_ = 0;
  int quickWindows_ = 0;
};

}  // namespace engine
