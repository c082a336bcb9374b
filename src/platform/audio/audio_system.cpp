#include "platform/audio/audio_system.h"

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/awaiting_clips_audio_device.h"
#include "platform/base/debug_log.h"

namespace engine {

namespace {

// The device waiting to be opened, if the current one is that.
AwaitingClipsAudioDevice* UnopenedDevice() {
  auto* waiting = dynamic_cast<AwaitingClipsAudioDevice*>(&CurrentAudioDevice());
  return waiting && !waiting->isOpen() ? waiting : nullptr;
}

}  // namespace

std::vector<std::string> InstallAudio(World&, bool headless, const std::filesystem::path& soundsFolder) {
  if (headless) {
    UseAudioDevice(std::make_unique<SilentAudioDevice>("headless"));
  } else {
    UseAudioDevice(std::make_unique<AwaitingClipsAudioDevice>(nullptr));
  }
  return AudioClips::LoadFolder(soundsFolder);
}

void OpenAudioDevice() {
  AwaitingClipsAudioDevice* waiting = UnopenedDevice();
  if (!waiting) return;
  std::string whyNot;
  if (auto device = OpenOpenAlDevice(whyNot)) {
    waiting->Open(std::move(device));
  } else {
    // A silent device also counts as open, so later steps go on to the clips and do not try OpenAL
    // again.
    waiting->Open(std::make_unique<SilentAudioDevice>("silent"));
    Debug::Log("Audio: " + whyNot + "; playing without sound");
  }
}

bool MakeNextAudioClip() {
  if (UnopenedDevice()) {
    OpenAudioDevice();
    return true;
  }
  // A headless run's synthesis would take a few percent of a whole match for nothing.
  if (!CurrentAudioDevice().readsSamples()) return false;
  const bool made = AudioClips::MakeNextPending();
  CurrentAudioDevice().SamplesMade();
  return made;
}

}  // namespace engine
