#include "platform/audio/audio_system.h"

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/awaiting_clips_audio_device.h"
#include "platform/core/debug_log.h"

namespace engine {

void InstallAudio(World&, bool headless, const std::filesystem::path& soundsFolder) {
  if (headless) {
    UseAudioDevice(std::make_unique<SilentAudioDevice>("headless"));
  } else {
    std::string whyNot;
    if (auto device = OpenOpenAlDevice(whyNot)) {
      UseAudioDevice(std::make_unique<AwaitingClipsAudioDevice>(std::move(device)));
    } else {
      UseAudioDevice(std::make_unique<SilentAudioDevice>("silent"));
      Debug::Log("Audio: " + whyNot + "; playing without sound");
    }
  }
  for (const std::string& error : AudioClips::LoadFolder(soundsFolder)) Debug::LogError(error);
}

bool MakeNextAudioClip() {
  const bool made = AudioClips::MakeNextPending();
  CurrentAudioDevice().SamplesMade();
  return made;
}

}  // namespace engine
