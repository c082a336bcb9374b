#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;

// Where sound comes out. Sources keep their own play state and timing (on the unscaled
// clock), so every device, the silent ones included, behaves the same to game code; a
// device only turns voices into sound.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;
  // Returns an id other than 0; a device that has no room may return 0 (the voice is
  // simply not heard).
  virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) = 0;
  virtual void Change(VoiceId voice, bool loop, float volume, float pitch) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Holds every voice where it is (and voices started meanwhile) until resumed.
  virtual void SetPaused(bool) {}
  // Some clips' samples were made since the last call: a device holding voices for them
  // starts them now.
  virtual void SamplesMade() {}
  // False for a device that never reads a clip's samples: start-up then leaves every clip
  // unmade, and one is made only if something asks for its samples.
  virtual bool readsSamples() const { return true; }
};

// The device for headless runs and machines where no audio opens: plays nothing, keeps
// nothing, never fails.
class SilentAudioDevice final : public AudioDevice {
 public:
  explicit SilentAudioDevice(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  VoiceId Start(const std::shared_ptr<const AudioClip>&, bool, float, float) override { return ++next_; }
  void Change(VoiceId, bool, float, float) override {}
  void Stop(VoiceId) override {}
  bool readsSamples() const override { return false; }

 private:
  std::string_view name_;
  VoiceId next_ = 0;
};

// OpenAL (libopenal on desktop, the browser's Web Audio under emscripten). Null with a
// reason when no device opens.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string& whyNot);

}  // namespace engine
