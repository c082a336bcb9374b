#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "match/counter_controller.h"
#include "match/game_manager.h"
#include "match/level_manager.h"
#include "match/settings.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/time.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/services/debug_actions.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text.h"
#include "presentation/sound_manager.h"

// A match scene built in code: the level manager with its counter text and a sound manager
// whose clips carry their own names, so the trace tells which one played. Haptic requests
// are collected as they reach the motor.
struct MatchParts {
  bool withCounter = true;
  bool withCounterText = true;
};

class MatchTest : public GameTest {
 protected:

  void SetUp() override {
    GameTest::SetUp();
    engine::InstallTweens(world());
    engine::InstallInput(world());
    game::Settings::ForgetPublishedForTests();
    haptics_.clear();
    // Real time in the trace: the countdown is timed by it.
    engine::Trace::SetClock([] {
      return std::pair{engine::Time::unscaledTime(), static_cast<long long>(engine::Time::frameCount())};
    });
    engine::Haptics::SetMotorForTests([this](engine::HapticType type) { haptics_.push_back(type); });
  }
  void TearDown() override {
    GameTest::TearDown();
    game::Settings::ForgetPublishedForTests();
  }

  static std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, kClipRate, std::vector<float>(kClipRate / 10, 0.0f));
  }

  // Adds the match's objects to the world, as a scene load would (references first, then
  // creation in execution order).
  static void BuildMatch(const MatchParts& parts = MatchParts()) {
    BuildMatchInto(parts, [](game::LevelManager&) {});
  }
  // The same, with a last change to the level manager before anything is created.
  template <class Change>
  static void BuildMatchInto(const MatchParts& parts, Change change) {
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& soundObject = world().CreateObject("SoundManager");
    auto* source = soundObject.AddComponent<engine::AudioSource>();
    auto* sound = soundObject.AddComponent<game::SoundManager>();
    sound->audioSource = source;
    sound->beep = Clip("beep");
    sound->go = Clip("go");
    sound->winMusic = Clip("winMusic");
    sound->loseMusic = Clip("loseMusic");

    auto* match = world().CreateObject("LevelManager").AddComponent<game::LevelManager>();
    if (parts.withCounter) {
      engine::GameObject& counterObject = world().CreateObject("Counter");
      auto* counter = counterObject.AddComponent<game::CounterController>();
      if (parts.withCounterText) {
        counter->counterText = world().CreateObject("CounterText", &counterObject.transform()).AddComponent<engine::Text>();
      }
      match->counter = counter;
    }
    change(*match);
  }

  static game::LevelManager& Match() { return *game::LevelManager::Find(); }

  // Clip names of the sounds played so far, in order.
  std::vector<std::string> SoundsPlayed() const {
    std::vector<std::string> clips;
    for (const auto& line : Traced("sound")) clips.push_back(line.value("clip", ""));
    return clips;
  }

  const std::vector<engine::HapticType>& haptics() const { return haptics_; }

 private:
  static constexpr int kClipRate = 8000;
  std::vector<engine::HapticType> haptics_;
};
