/*
 * Plays one key-framed clip at a time on its object: either Play picks a clip and poses its start
 * at once, then LateUpdate moves the time on by the frame time, scaled by speed.
 */
#include "platform/animation/animation.h"

#include "platform/base/time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

bool Animation::Play() {
  for (const auto& clip : clips) {
    if (!clip.asset) continue;
    playing_ = clip.asset.get();
    time_ = 0;
    binding_.Apply(*this, {playing_, 0});
    return true;
  }
  return false;
}

bool Animation::Play(std::string_view clipName) {
  for (const auto& clip : clips) {
    if (!clip.asset || (clip.name != clipName && clip.asset->name != clipName)) continue;
    playing_ = clip.asset.get();
    time_ = 0;
    binding_.Apply(*this, {playing_, 0});
    return true;
  }
  return false;
}

void Animation::Stop() { playing_ = nullptr; }

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ && playing_->name == clipName;
}

void Animation::LateUpdate() { Advance(Time::deltaTime()); }

void Animation::Advance(float dt) {
  if (!playing_) return;
  time_ += dt * speed;
  binding_.Apply(*this, {playing_, time_});
  // Checked after the pose is applied, so the step that reaches the end still poses the clip
  // before it is dropped.
  if (!playing_->loop && time_ >= playing_->length) playing_ = nullptr;
}

}  // namespace engine
