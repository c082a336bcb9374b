#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"

namespace engine {

// Puts voices on hold while their clips have no samples yet (synthesis left for after
// start-up), or while the device beneath is not open yet (opening one takes the browser
// a while), and starts each on that device once both are there, with the loop, volume
// and pitch it was given last. A voice stopped while it waits never sounds; voices of
// made clips on an open device go straight through. So a sound asked for early is late,
// never lost, and never makes the frame that asks wait.
class AwaitingClipsAudioDevice final : public AudioDevice {
 public:
  // Null: the device is opened later, with Open.
  explicit AwaitingClipsAudioDevice(std::unique_ptr<AudioDevice> beneath);

  std::string_view name() const override { return beneath_ ? beneath_->name() : "opening"; }
  bool isOpen() const { return beneath_ != nullptr; }
  // Starts the waiting voices whose clips are made.
  void Open(std::unique_ptr<AudioDevice> beneath);
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) override;
  void Change(VoiceId voice, bool loop, float volume, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetPaused(bool paused) override;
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
  bool paused_ = false;  // handed to the device once it opens

  HeldVoice* Find(VoiceId voice);
};

}  // namespace engine
