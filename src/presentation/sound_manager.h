#pragma once
#include <memory>
#include <vector>

#include "match/match_events.h"
#include "platform/audio/audio_clip.h"
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays every sound of the game behind one stored on/off switch ("Sound"). The effects
// source carries pops, music and resumed sound; the background source carries the running
// loop; one-shots play on temporary sources at the camera. One per scene; the first live
// one is the instance, a second one stays but does not take over.
class SoundManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static constexpr const char* kSoundKey = "Sound";
  static constexpr float kCollectVolume = 1.0f;
  static constexpr float kPopVolume = 1.0f;
  static constexpr float kGenerateVolume = 0.1f;
  static constexpr float kBeepVolume = 0.1f;
  static constexpr float kGoVolume = 0.1f;
  static constexpr float kPushVolume = 0.3f;
  static constexpr float kOpenGateVolume = 0.7f;
  static constexpr float kKillVolume = 0.05f;
  static constexpr float kRunVolume = 0.15f;
  static constexpr float kMusicVolume = 0.35f;
  static constexpr float kBackgroundMusicVolume = 0.1f;

  // The live instance, or null: sounds asked for while there is none are simply not played.
  static SoundManager* Instance();

  Clip backgroundMusic;
  Clip winMusic;
  Clip loseMusic;
  Clip pop;
  Clip beep;
  Clip go;
  Clip kill;
  Clip collect;
  Clip run;
  Clip roll;
  Clip generate;
  Clip openGate;
  // The race's other moments, each its own short clip.
  Clip crush;
  Clip pusherJoin;
  Clip throwUp;
  Clip climbStart;
  Clip climbTop;
  Clip climbBack;
  Clip arrive;
  Clip bump;
  Clip overtaken;
  Clip tap;
  // Volume of those moments and of button taps.
  float eventVolume = 0.5f;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::AudioSource> background;
  // The music the effects source was playing when sound was switched off; it plays again
  // when sound comes back. Null when no music was playing (a pop is not resumed).
  Clip lastClip;
  engine::Vector3 camPos;
  // Pitches of pops asked for and not yet played.
  std::vector<float> bridge;

  static bool IsSoundOn();
  // Stores the switch alone, for a button with no manager in its scene.
  static void StoreSoundSwitch(bool on);
  // Stores the switch; off also silences both sources, on resumes the music that was
  // playing and the running loop if the player's leader still runs.
  void SetSound(bool on);

  void Collect();
  void Pop(float pitch);
  void Generate();
  void Beep();
  void Go();
  void Push();
  void OpenGate();
  void Kill();
  void Crush();
  void PusherJoin();
  void ThrowUp();
  void ClimbStart();
  void ClimbTop();
  void ClimbBack();
  void Arrive();
  void Bump();
  void Overtaken();
  void Tap();
  void Run();
  void StopRunning();
  void PlayWinMusic();
  void PlayLoseMusic();
  void Win();
  void Lose();
  void PlayMusicOnLoop();
  void StopAllSounds();
  void ContinueAllSounds();
  void Stop(engine::AudioSource* source);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  ENGINE_FIELDS(backgroundMusic, winMusic, loseMusic, pop, beep, go, kill, collect, run, roll, generate,
                openGate, audioSource, background, crush, pusherJoin, throwUp, climbStart, climbTop, climbBack, arrive,
                bump, overtaken, tap, eventVolume);
  ENGINE_FIELD_RANGES((eventVolume, 0.0f, 1.0f));

 private:
  // Refused while sound is off, the effects source is busy or the clip is missing.
  void Play(const Clip& clip, bool looping, engine::AudioSource* source, float volume, float pitch);
  // Waits for the effects source to fall silent, so pops play one after another.
  engine::Routine PlayWithQueue(Clip clip, bool looping, engine::Handle<engine::AudioSource> source, float volume,
                                float pitch);
  void PlaySingleAudioShot(const Clip& clip, float volume);
  static void StartOn(engine::AudioSource& source, const Clip& clip, bool looping, float volume, float pitch);
  bool EffectsBusy() const;
  bool MusicPlaying() const;
  void StartRunningLoop();

  // The player's leader runs (between Run and StopRunning): the loop belongs on whenever
  // sound allows it.
  bool isLeaderRunning_ = false;

  // Plays what the rules raise. Subscribed as soon as both exist (the hub is made first in
  // a match scene, so at this manager's Awake), before any other listener: each sound
  // sounds where the rule raised it.
  void ListenToMatch();
  void OnMatchEvent(const MatchEvent& event);
  engine::Handle<engine::Component> heardMatch_;
};

}  // namespace game
