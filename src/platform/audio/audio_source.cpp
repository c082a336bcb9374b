/*
 * Works out what each source is playing from a clock, without asking the device. A source stores a
 * clip position and the time it was taken; the current position is that plus the elapsed time
 * multiplied by the pitch. All sources share one device and one clock, which stands still while
 * sound is paused. The device is told of starts, changes and stops by voice id, and a source whose
 * voice id is 0 still runs through its clip in the same way.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/data/field_codec.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.f;
// A temporary source outlives its clip by the clip's length in game time; at a near-zero
// time scale that would be forever, so the scale counts as at least this.
constexpr float kMinTimeScaleForCleanup = 0.01f;

// Begins as a silent device and UseAudioDevice ignores null, so there is a device to call from the
// start.
std::unique_ptr<AudioDevice>& device() {
  static std::unique_ptr<AudioDevice> current = std::make_unique<SilentAudioDevice>("silent");
  return current;
}

struct AudioClock {
  bool paused = false;
  double pausedAt = 0;
  double pausedFor = 0;  // unscaled seconds spent paused so far
};

AudioClock& Clock() {
  static AudioClock clock;
  return clock;
}

// The unscaled clock less the time spent paused.
double Now() {
  // Paused at 10 and resumed at 14, pausedFor is 4, so at 15 this gives 11. During the pause it
  // stays at 10.
  const AudioClock& clock = Clock();
  return (clock.paused ? clock.pausedAt : Time::unscaledTime()) - clock.pausedFor;
}

void TraceSound(const AudioClip& clip, float volume, float pitch, bool loop, const std::string& source) {
  Trace::Event("sound", {{"clip", clip.name()}, {"volume", volume}, {"pitch", pitch}, {"loop", loop},
                         {"source", source}});
}

}  // namespace

AudioDevice& CurrentAudioDevice() { return *device(); }
void UseAudioDevice(std::unique_ptr<AudioDevice> next) {
  if (!next) return;
  device() = std::move(next);
  // The new device may arrive in the middle of a pause, so it is told the current state.
  device()->SetPaused(Clock().paused);
}

void SetAudioPaused(bool paused) {
  AudioClock& clock = Clock();
  // A repeated pause would move pausedAt forward, and a repeated resume would add the same span to
  // pausedFor twice.
  if (clock.paused == paused) return;
  if (paused)
    clock.pausedAt = Time::unscaledTime();
  else
    clock.pausedFor += Time::unscaledTime() - clock.pausedAt;
  clock.paused = paused;
  CurrentAudioDevice().SetPaused(paused);
  Trace::Event("audio_paused", {{"paused", paused}});
}

bool audioPaused() { return Clock().paused; }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (voice_) CurrentAudioDevice().Change(voice_, loop, volume_, pitch_);
}

void AudioSource::SetPitch(float pitch) {
  const float next = std::clamp(pitch, kMinPitch, kMaxPitch);
  // The position so far is fixed at the old pitch before the new one applies. After 2 seconds at
  // pitch 1 and 1 second at pitch 2 the position is 2 + 1 * 2 = 4; without this step it would be 3
  // * 2 = 6.
  if (playing_) {
    positionAtStart_ = Position();
    startedAt_ = Now();
  }
  pitch_ = next;
  // Only the main voice changes; one-shots keep the volume and pitch they started with.
  if (voice_) CurrentAudioDevice().Change(voice_, loop, volume_, pitch_);
}

double AudioSource::Position() const {
  if (!playing_ || !clip) return 0;
  // Not limited to the clip's length: isPlaying compares it with the length, and time wraps it for
  // loops.
  return positionAtStart_ + (Now() - startedAt_) * pitch_;
}

void AudioSource::Play() {
  // This also ends the source's one-shots, and it happens even when there is no clip to start.
  StopVoices();
  playing_ = false;
  if (!clip) return;
  playing_ = true;
  startedAt_ = Now();
  positionAtStart_ = 0;
  voice_ = CurrentAudioDevice().Start(clip, loop, volume_, pitch_);
  TraceSound(*clip, volume_, pitch_, loop, gameObject().name());
}

void AudioSource::Stop() {
  // A clip that has already run out is not traced as stopped. isPlaying is false without a clip,
  // so clip can be used here.
  if (isPlaying()) Trace::Event("sound_stop", {{"clip", clip->name()}, {"source", gameObject().name()}});
  StopVoices();
  playing_ = false;
}

void AudioSource::StopVoices() {
  if (voice_) CurrentAudioDevice().Stop(voice_);
  voice_ = 0;
  for (VoiceId v : oneShots_) CurrentAudioDevice().Stop(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  return loop || Position() < clip->length();
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  const double position = Position();
  const double length = clip->length();
  // A looping clip of 2 seconds at position 5 reports 1. The length check keeps fmod from dividing
  // by zero, which would give NaN.
  return static_cast<float>(loop && length > 0 ? std::fmod(position, length) : position);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  if (!shot) return;
  // The scale may exceed 1, but the product is capped: 0.5 * 1.5 gives 0.75, while 0.8 * 1.5 gives
  // 1.
  const float volume = std::clamp(volume_ * volumeScale, 0.f, 1.f);
  if (VoiceId v = CurrentAudioDevice().Start(shot, false, volume, pitch_)) oneShots_.push_back(v);
  TraceSound(*shot, volume, pitch_, false, gameObject().name());
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> shot, Vector3 position, float volume) {
  if (!shot) return;
  World& world = World::Current();
  GameObject& holder = world.CreateObject("One shot audio");
  holder.transform().SetPosition(position);
  auto* source = holder.AddComponent<AudioSource>();
  source->clip = shot;
  source->SetVolume(volume);
  source->Play();
  // The delay is in game time while the sound runs on unscaled time: at time scale 0.5 a 2 second
  // clip needs a delay of 1. The new source has pitch 1, so the length needs no correction for
  // pitch.
  world.Destroy(holder, shot->length() * std::max(Time::timeScale(), kMinTimeScaleForCleanup));
}

void AudioSource::Awake() {
  // Scene data sets the fields directly; hold them to the setters' ranges.
  volume_ = std::clamp(volume_, 0.f, 1.f);
  pitch_ = std::clamp(pitch_, kMinPitch, kMaxPitch);
  // Comes after the clamping, so that the device gets values within range.
  if (playOnAwake) Play();
}

// Not traced as stops: a one-shot's holder goes away as its clip ends.
void AudioSource::OnDisable() {
  StopVoices();
  playing_ = false;
}
void AudioSource::OnDestroy() {
  StopVoices();
  playing_ = false;
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Read(std::shared_ptr<const AudioClip>& out, const Json& in,
                                                       FieldReader& reader) {
  if (in.is_null()) {
    out = nullptr;
    return;
  }
  if (!in.is_string()) reader.Expected("a sound name", in);
  const std::string name = in.get<std::string>();
  // Finds only clips that are already loaded, so the sounds folder has to be loaded before a scene
  // that names them.
  out = AudioClips::Find(name);
  if (!out) reader.Fail("no sound named '" + name + "' (sounds are assets/sounds/<name>.json)");
}

ENGINE_REGISTER_COMPONENT(AudioSource);
ENGINE_METHOD(AudioSource, Play);
ENGINE_METHOD(AudioSource, Stop);

}  // namespace engine
