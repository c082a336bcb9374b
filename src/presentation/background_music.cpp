/*
 * Keeps a looping audio source in step with the sound switch by comparing, every frame, whether
 * music is wanted with whether it is playing. In the match scene, a win, loss or draw sets a flag
 * that keeps the music off from then on.
 */
#include "presentation/background_music.h"

#include "match/game_manager.h"
#include "match/match_state.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"
#include "presentation/sound_manager.h"

namespace game {

void BackgroundMusic::Start() {
  if (!source) source = GetComponent<engine::AudioSource>();
  // Only the match has outcome events; elsewhere asking for the hub would make one.
  if (engine::World::Current().activeSceneIndex() == GameManager::kGameScene) {
    MatchState& match = MatchState::Instance();
    const auto end = [this] {
      // Without the flag the next Update would find the source silent with sound on, and start it
      // again.
      matchOver_ = true;
      if (source) source->Stop();
    };
    match.GameWonEvent().Subscribe(*this, end);
    match.GameLostEvent().Subscribe(*this, end);
    match.GameDrawEvent().Subscribe(*this, end);
  }
  Update();
}

void BackgroundMusic::Update() {
  if (!source || !source->clip) return;
  const bool wanted = SoundManager::IsSoundOn() && !matchOver_;
  if (wanted && !source->isPlaying()) {
    source->loop = true;
    source->Play();
  } else if (!wanted && source->isPlaying()) {
    source->Stop();
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BackgroundMusic);
