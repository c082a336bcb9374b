#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"

namespace engine {

// Puts a device's voices on hold while their clips have no samples yet (synthesis left
// for after start-up) and starts each on the device beneath once its samples are made,
// with the loop, volume and pitch it was given last. A voice stopped while it waits never
// sounds; voices of made clips go straight through. So a sound asked for early is late,
// never lost, and never makes the frame that asks wait for a synthesis.
class AwaitingClipsAudioDevice final : public AudioDevice {
 public:
  explicit AwaitingClipsAudioDevice(std::unique_ptr<AudioDevice> beneath);

  std::string_view name() const override { return beneath_->name(); }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) override;
  void Change(VoiceId voice, bool loop, float volume, float pitch) override;
  void Stop(VoiceId voice) override;
  void SamplesMade() override;

 private:
  struct HeldVoice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    VoiceId started = 0;  // the device's voice once it sounds
  };

  std::unique_ptr<AudioDevice> beneath_;
  std::vector<HeldVoice> held_;
  VoiceId nextHeld_ = 0;

  HeldVoice* Find(VoiceId voice);
};

}  // namespace engine
