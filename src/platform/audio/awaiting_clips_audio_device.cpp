/*
 * Stands between the sources and the real device, and keeps a list of voices that could not start
 * at once. Start either passes a voice through or lists it under an id of its own; Open and
 * SamplesMade then start the listed voices that have become ready. A listed voice stays in the
 * list after it starts, because the caller knows only the held id and Change and Stop must
 * translate it to the device's id.
 */
#include "platform/audio/awaiting_clips_audio_device.h"

#include <algorithm>

namespace engine {

namespace {

// Held voices are numbered apart from the device's own, which count up from 1.
constexpr VoiceId kHeldVoiceBit = VoiceId{1} << 63;

}  // namespace

AwaitingClipsAudioDevice::AwaitingClipsAudioDevice(std::unique_ptr<AudioDevice> beneath)
    : beneath_(std::move(beneath)) {}

VoiceId AwaitingClipsAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                                        float pitch) {
  if (!clip) return 0;
  if (beneath_ && clip->samplesMade()) return beneath_->Start(clip, loop, volume, pitch);
  // The first held voice gets 2^63 + 1, which cannot match a small id from the device.
  const VoiceId id = kHeldVoiceBit | ++nextHeld_;
  held_.push_back({id, clip, loop, volume, pitch, 0});
  return id;
}

void AwaitingClipsAudioDevice::Change(VoiceId voice, bool loop, float volume, float pitch) {
  HeldVoice* held = Find(voice);
  if (!held) {
    // A held id that is no longer listed was stopped or dropped, and the device would not know it.
    if (beneath_ && !(voice & kHeldVoiceBit)) beneath_->Change(voice, loop, volume, pitch);
    return;
  }
  held->loop = loop;
  held->volume = volume;
  held->pitch = pitch;
  if (held->started) beneath_->Change(held->started, loop, volume, pitch);
}

void AwaitingClipsAudioDevice::Stop(VoiceId voice) {
  HeldVoice* held = Find(voice);
  if (!held) {
    if (beneath_ && !(voice & kHeldVoiceBit)) beneath_->Stop(voice);
    return;
  }
  if (held->started) beneath_->Stop(held->started);
  std::erase_if(held_, [voice](const HeldVoice& h) { return h.id == voice; });
}

void AwaitingClipsAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (beneath_) beneath_->SetPaused(paused);
}

void AwaitingClipsAudioDevice::Open(std::unique_ptr<AudioDevice> beneath) {
  beneath_ = std::move(beneath);
  // The pause state goes first, so that voices started by SamplesMade during a pause wait on the
  // device.
  if (beneath_) beneath_->SetPaused(paused_);
  SamplesMade();
}

void AwaitingClipsAudioDevice::SamplesMade() {
  if (!beneath_) return;
  for (HeldVoice& held : held_) {
    // Skipping started voices makes repeated calls harmless; a second start would double the
    // sound.
    if (held.started || !held.clip->samplesMade()) continue;
    held.started = beneath_->Start(held.clip, held.loop, held.volume, held.pitch);
  }
  // A voice the device had no room for is not heard, as if it had started at once.
  std::erase_if(held_, [](const HeldVoice& h) { return h.clip->samplesMade() && !h.started; });
}

// The pointer is valid only until held_ next grows or shrinks.
AwaitingClipsAudioDevice::HeldVoice* AwaitingClipsAudioDevice::Find(VoiceId voice) {
  const auto it = std::find_if(held_.begin(), held_.end(), [voice](const HeldVoice& h) { return h.id == voice; });
  return it == held_.end() ? nullptr : &*it;
}

}  // namespace engine
