#pragma once
#include <memory>
#include <string>
#include <vector>

#include "match/game_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "presentation/sound_manager.h"

// A match-less stage for the sound manager: its two sources and short clips made in code,
// so a test knows exactly when each sound ends.
class SoundTest : public GameTest {
 protected:
  static constexpr int kSampleRate = 1000;

  // Sounds keep time on the unscaled clock, so the trace does too.
  void SetUp() override {
    GameTest::SetUp();
    engine::Trace::SetClock([] {
      return std::pair{engine::Time::unscaledTime(), static_cast<long long>(engine::Time::frameCount())};
    });
  }
  void TearDown() override {
    engine::Trace::SetClock({});
    GameTest::TearDown();
  }

  // A clip that lasts the given seconds.
  static game::SoundManager::Clip MakeClip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, kSampleRate,
                                               std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f));
  }

  // A manager with every clip set (pop and beep short, the music and the loop long).
  game::SoundManager& MakeManager(const std::string& objectName = "SoundManager") {
    engine::GameObject& object = world().CreateObject(objectName);
    auto* manager = object.AddComponent<game::SoundManager>();
    manager->audioSource = object.AddComponent<engine::AudioSource>();
    manager->background = object.AddComponent<engine::AudioSource>();
    manager->backgroundMusic = MakeClip("backgroundMusic", 4);
    manager->winMusic = MakeClip("winMusic", 3);
    manager->loseMusic = MakeClip("loseMusic", 3);
    manager->pop = MakeClip("pop", 0.1f);
    manager->beep = MakeClip("beep", 0.1f);
    manager->go = MakeClip("go", 0.2f);
    manager->kill = MakeClip("kill", 0.1f);
    manager->collect = MakeClip("collect", 0.1f);
    manager->run = MakeClip("run", 0.5f);
    manager->roll = MakeClip("roll", 0.5f);
    manager->generate = MakeClip("generate", 0.2f);
    manager->openGate = MakeClip("openGate", 0.3f);
    for (auto [clip, name] : {std::pair{&manager->crush, "kill"}, {&manager->pusherJoin, "pusherJoin"},
                              {&manager->throwUp, "throwUp"}, {&manager->climbStart, "climbStart"},
                              {&manager->climbTop, "climbTop"}, {&manager->climbBack, "climbBack"}, {&manager->arrive, "arrive"}, {&manager->bump, "bump"},
                              {&manager->overtaken, "overtaken"}, {&manager->tap, "tap"}})
      *clip = MakeClip(name, 0.1f);
    return *manager;
  }

  // Clips started, in order, as the trace shows them.
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> clips;
    for (const auto& line : Traced("sound")) clips.push_back(line.value("clip", ""));
    return clips;
  }
};
