#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "platform/base/trace.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"
#include "scene/world_fixture.h"

// A world with fresh in-memory stored settings, captured trace lines and scenes built in
// code: the smallest stage on which the game's flow can run.
class GameTest : public WorldTest {
 protected:
  static constexpr int kSceneCount = 3;
  using SceneBuilder = std::function<void()>;

  void SetUp() override {
    WorldTest::SetUp();
    trace_.clear();
    scenes_.clear();
    loads_.clear();
    engine::Trace::CaptureForTests(&trace_);
    world().SetSceneLoader(
        [this](int index) -> std::optional<std::string> {
          loads_.push_back(index);
          if (auto found = scenes_.find(index); found != scenes_.end()) found->second();
          return std::nullopt;
        },
        kSceneCount);
  }

  void SetScene(int index, SceneBuilder build) { scenes_[index] = std::move(build); }
  const std::vector<int>& loads() const { return loads_; }

  // Trace lines of a kind, optionally only those whose field holds the value.
  std::vector<engine::Json> Traced(const std::string& kind, const std::string& field = "",
                                     const engine::Json& value = nullptr) const {
    std::vector<engine::Json> found;
    for (const auto& line : trace_)
      if (line.value("kind", "") == kind && (field.empty() || line.value(field, engine::Json()) == value))
        found.push_back(line);
    return found;
  }
  void ClearTrace() { trace_.clear(); }

 private:
  std::vector<engine::Json> trace_;
  std::map<int, SceneBuilder> scenes_;
  std::vector<int> loads_;
};
