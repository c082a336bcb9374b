#include "presentation/sound_manager.h"

#include <algorithm>

#include "match/game_manager.h"
#include "match/match_state.h"
#include "match/team_ids.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/scene/singleton.h"
#include "platform/scene/world.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/button.h"

namespace game {

namespace {
constexpr int kSoundOn = 1;
constexpr int kSoundOff = 0;
constexpr float kNormalPitch = 1.0f;
}  // namespace

// Creates nothing, so callers must be ready for null.
SoundManager* SoundManager::Instance() { return engine::Singleton<SoundManager>::Get(); }

// A missing key counts as on; once a value is stored, only 1 does.
bool SoundManager::IsSoundOn() {
  return !engine::StoredSettings::HasKey(kSoundKey) || engine::StoredSettings::GetInt(kSoundKey) == kSoundOn;
}

void SoundManager::StoreSoundSwitch(bool on) { engine::StoredSettings::SetInt(kSoundKey, on ? kSoundOn : kSoundOff); }

void SoundManager::SetSound(bool on) {
  StoreSoundSwitch(on);
  if (on) {
    ContinueAllSounds();
    if (isLeaderRunning_) StartRunningLoop();
    return;
  }
  // Only music is worth resuming: a pop that happened to be last on the source would
  // otherwise come back as an endless loop that holds the source for good.
  lastClip = MusicPlaying() ? audioSource->clip : nullptr;
  Stop(audioSource.Get());
  Stop(background.Get());
}

void SoundManager::Awake() {
  // A second manager keeps its object (its sources may be someone's) but never takes over.
  engine::Singleton<SoundManager>::Claim(*this, /*keepObjectWhenSecond=*/true);
  ListenToMatch();
}

void SoundManager::ListenToMatch() {
  MatchState* match = MatchState::Find();
  if (!match || Instance() != this || heardMatch_.Get() == match) return;
  heardMatch_ = engine::Handle<engine::Component>(match);
  match->Events().Subscribe(*this, [this](const MatchEvent& event) { OnMatchEvent(event); });
}

void SoundManager::OnMatchEvent(const MatchEvent& event) {
  const bool players = event.team == kPlayerTeamId;
  switch (event.kind) {
    case MatchEventKind::DrumRolling:
      if (players) Push();
      break;
    case MatchEventKind::BridgeOpened:
      if (players) OpenGate();
      break;
    case MatchEventKind::HumanStacked:
      if (players) Pop(event.value);
      break;
    case MatchEventKind::FollowerJoined:
      if (players) Collect();
      break;
    case MatchEventKind::FreeHumansSpawned:
      Generate();
      break;
    case MatchEventKind::LeaderRunning:
      Run();
      break;
    case MatchEventKind::LeaderStopped:
      StopRunning();
      break;
    case MatchEventKind::CountdownTick:
      Beep();
      break;
    case MatchEventKind::CountdownGo:
      Go();
      break;
    case MatchEventKind::MatchWon:
      PlayWinMusic();
      break;
    case MatchEventKind::MatchLost:
      PlayLoseMusic();
      break;
    // The match's feedback plays these, for the player's team only and spaced out.
    case MatchEventKind::BlockerCrushed:
    case MatchEventKind::PusherJoined:
    case MatchEventKind::ThrownUp:
    case MatchEventKind::ClimbStarted:
    case MatchEventKind::ClimbTopReached:
    case MatchEventKind::ClimbBackAtFoot:
    case MatchEventKind::FloorReached:
      break;
  }
}

void SoundManager::Start() {
  ListenToMatch();
  // Every button of the scene answers a tap with a click, the panels' hidden ones too;
  // a second manager stays quiet, or each tap would click twice.
  if (Instance() == this)
    for (engine::Button* button : engine::World::Current().FindObjectsOfType<engine::Button>(true))
      button->clicked().Subscribe(*this, [this] { Tap(); });
  // Only the match has outcome events; elsewhere asking for the hub would make one.
  if (engine::World::Current().activeSceneIndex() != GameManager::kGameScene) return;
  MatchState& level = MatchState::Instance();
  level.GameWonEvent().Subscribe(*this, [this] { Win(); });
  level.GameLostEvent().Subscribe(*this, [this] { Lose(); });
}

void SoundManager::Update() {
  // A manager made before the match (or kept from an earlier scene) hears the new one.
  ListenToMatch();
  if (engine::Camera* camera = engine::Camera::main()) camPos = camera->transform().position();
}

void SoundManager::OnDestroy() { engine::Singleton<SoundManager>::Release(*this); }

bool SoundManager::EffectsBusy() const { return audioSource && audioSource->isPlaying(); }

bool SoundManager::MusicPlaying() const {
  if (!EffectsBusy()) return false;
  const Clip& playing = audioSource->clip;
  return playing && (playing == winMusic || playing == loseMusic);
}

// Sets everything before Play so that the sound starts with it. The switch and the clip are not
// checked here; callers do that.
void SoundManager::StartOn(engine::AudioSource& source, const Clip& clip, bool looping, float volume, float pitch) {
  source.clip = clip;
  source.loop = looping;
  source.SetVolume(volume);
  source.SetPitch(pitch);
  source.Play();
}

// The busy test looks at the effects source whatever the target, so a run loop meant for the
// background source is also dropped while a pop sounds.
void SoundManager::Play(const Clip& clip, bool looping, engine::AudioSource* source, float volume, float pitch) {
  if (!IsSoundOn() || EffectsBusy() || !clip || !source) return;
  StartOn(*source, clip, looping, volume, pitch);
}

// The clip and the handle are taken by value because the routine can outlive the call that started
// it.
engine::Routine SoundManager::PlayWithQueue(Clip clip, bool looping, engine::Handle<engine::AudioSource> source,
                                            float volume, float pitch) {
  if (!IsSoundOn() || !clip) co_return;
  // The list keeps the pitches still waiting; this request leaves it when its turn is
  // over or when the routine is stopped while it waits.
  struct Waiting {
    std::vector<float>& queue;
    float pitch;
    ~Waiting() {
      // Entries are bare numbers, so with two requests waiting at 1.2 each removes one of them,
      // and it does not matter which.
      if (auto it = std::find(queue.begin(), queue.end(), pitch); it != queue.end()) queue.erase(it);
    }
  } waiting{bridge, pitch};
  // Entered even when the source is free; the entry then goes as soon as the clip has started.
  bridge.push_back(pitch);
  while (EffectsBusy()) co_await engine::EndOfFrame{};
  // Sound may have been switched off (which silences the effects source) while this pop
  // waited its turn: it must not sound then.
  if (IsSoundOn() && source) StartOn(*source, clip, looping, volume, pitch);
}

void SoundManager::PlaySingleAudioShot(const Clip& clip, float volume) {
  if (!IsSoundOn() || !clip) return;
  engine::AudioSource::PlayClipAtPoint(clip, camPos, volume);
}

void SoundManager::Collect() { PlaySingleAudioShot(collect, kCollectVolume); }
void SoundManager::Pop(float pitch) { StartRoutine(PlayWithQueue(pop, false, audioSource, kPopVolume, pitch)); }
void SoundManager::Generate() { PlaySingleAudioShot(generate, kGenerateVolume); }
void SoundManager::Beep() { PlaySingleAudioShot(beep, kBeepVolume); }
void SoundManager::Go() { PlaySingleAudioShot(go, kGoVolume); }
void SoundManager::Push() { PlaySingleAudioShot(roll, kPushVolume); }
void SoundManager::OpenGate() { PlaySingleAudioShot(openGate, kOpenGateVolume); }
void SoundManager::Kill() { PlaySingleAudioShot(kill, kKillVolume); }
void SoundManager::Crush() { PlaySingleAudioShot(crush, eventVolume); }
void SoundManager::PusherJoin() { PlaySingleAudioShot(pusherJoin, eventVolume); }
void SoundManager::ThrowUp() { PlaySingleAudioShot(throwUp, eventVolume); }
void SoundManager::ClimbStart() { PlaySingleAudioShot(climbStart, eventVolume); }
void SoundManager::ClimbTop() { PlaySingleAudioShot(climbTop, eventVolume); }
void SoundManager::ClimbBack() { PlaySingleAudioShot(climbBack, eventVolume); }
void SoundManager::Arrive() { PlaySingleAudioShot(arrive, eventVolume); }
void SoundManager::Bump() { PlaySingleAudioShot(bump, eventVolume); }
void SoundManager::Overtaken() { PlaySingleAudioShot(overtaken, eventVolume); }
void SoundManager::Tap() { PlaySingleAudioShot(tap, eventVolume); }

void SoundManager::Run() {
  isLeaderRunning_ = true;
  StartRunningLoop();
}

// Held back only by the end music: a pop on the effects source must not leave the
// player's leader running silent.
void SoundManager::StartRunningLoop() {
  if (!IsSoundOn() || MusicPlaying() || !run || !background) return;
  StartOn(*background, run, true, kRunVolume, kNormalPitch);
}

void SoundManager::StopRunning() {
  isLeaderRunning_ = false;
  Stop(background.Get());
}

void SoundManager::PlayWinMusic() {
  isLeaderRunning_ = false;
  Stop(background.Get());
  Stop(audioSource.Get());
  Play(winMusic, false, audioSource.Get(), kMusicVolume, kNormalPitch);
}

void SoundManager::PlayLoseMusic() {
  isLeaderRunning_ = false;
  Stop(background.Get());
  Stop(audioSource.Get());
  Play(loseMusic, false, audioSource.Get(), kMusicVolume, kNormalPitch);
}

void SoundManager::Win() { PlayWinMusic(); }
void SoundManager::Lose() { PlayLoseMusic(); }

// Goes straight to StartOn, so a busy effects source does not hold the music back as it would
// through Play.
void SoundManager::PlayMusicOnLoop() {
  if (!IsSoundOn() || !backgroundMusic || !background) return;
  StartOn(*background, backgroundMusic, true, kBackgroundMusicVolume, kNormalPitch);
}

// Reaches sources owned by other components too. The stored switch is untouched, so a component
// that watches it, such as BackgroundMusic, may start its own source again.
void SoundManager::StopAllSounds() {
  for (engine::AudioSource* source : engine::World::Current().FindObjectsOfType<engine::AudioSource>())
    if (source->isPlaying()) source->Stop();
}

// The end music plays once, as it did: looping it would hold the effects source for good.
void SoundManager::ContinueAllSounds() {
  if (!lastClip || EffectsBusy()) return;
  Play(lastClip, false, audioSource.Get(), kMusicVolume, kNormalPitch);
  lastClip = nullptr;
}

void SoundManager::Stop(engine::AudioSource* source) {
  if (source) source->Stop();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SoundManager);
