#pragma once
#include <string_view>
#include <vector>

#include "platform/animation/animation_assets.h"
#include "platform/animation/pose_binding.h"
#include "platform/scene/component.h"

namespace engine {

// A simple player of object animations (arrows running up a wall, a bouncing button):
// plays one of its clips on the object and its children. A looping clip plays until
// stopped; any other stops at its end and holds its last frame.
class Animation : public Component {
 public:
  std::vector<ClipField> clips;  // the first one is the default
  bool playAutomatically = false;
  float speed = 1;

  ENGINE_FIELDS(clips, playAutomatically, speed);

  // The default clip, or the one named; false when there is no such clip.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clipName) const;

  void OnEnable() override;
  void LateUpdate() override;
  // Steps by dt seconds; LateUpdate calls it with the frame time.
  void Advance(float dt);

 private:
  const AnimationClip* playing_ = nullptr;
  float time_ = 0;
  PoseBinding binding_;
};

}  // namespace engine
