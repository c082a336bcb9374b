#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

class GameObject;

// Plays a clip on its scene object. Play state follows the clip's length at the current
// pitch on the unscaled clock (game time scale does not slow sounds down), so isPlaying
// turns false on the frame the clip has ended, on every device. Every start of a sound
// is a trace event {"kind": "sound", "clip", "volume", "pitch", "loop", "source"}, every
// Stop of a playing one {"kind": "sound_stop", "clip", "source"}.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to [0.01, 3]

  // Starts the clip from its beginning (again, if it was playing).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip; 0 when stopped.
  float time() const;

  // Plays a clip once over whatever this source plays, at volume × volumeScale. It does
  // not change clip or isPlaying; Stop ends it too.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

  // Plays a clip once on a temporary scene object "One shot audio" at a world point; the
  // object goes away when the clip has ended.
  static void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume = 1);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  ENGINE_FIELDS(clip, loop, playOnAwake, volume_, pitch_);

 private:
  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  double startedAt_ = 0;      // unscaled time the clip position was last rebased
  double positionAtStart_ = 0;  // clip seconds at that moment
  VoiceId voice_ = 0;
  std::vector<VoiceId> oneShots_;

  double Position() const;
  void StopVoices();
};

// In scene files a clip is the name of its recipe in assets/sounds, or null.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static void Read(std::shared_ptr<const AudioClip>& out, const Json& in, FieldReader& reader);
  static Json Write(const std::shared_ptr<const AudioClip>& clip, FieldWriter&) { return clip ? Json(clip->name()) : Json(); }
};

// The device sources play on. The silent device until InstallAudio picks one.
AudioDevice& CurrentAudioDevice();
void UseAudioDevice(std::unique_ptr<AudioDevice> device);

// Holds all sound, one-shots included, where it is: the sources' clock stands still (a
// clip neither ends nor advances) and the device holds its voices, until resumed. Sounds
// started meanwhile wait too. A trace event {"kind": "audio_paused", "paused"}.
void SetAudioPaused(bool paused);
bool audioPaused();

}  // namespace engine
