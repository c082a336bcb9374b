#pragma once
// A fresh world per test with frames of a sixteenth of a second (exact in binary, so
// times on a timeline land on frames exactly), and one-liners for what tweens act on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "scene/world_fixture.h"

class TweenTest : public WorldTest {
 protected:
  static constexpr float kFrame = 1.0f / 16;
  static constexpr float kNear = 1e-4f;

  void TearDown() override {
    engine::Time::SetTimeScale(1);
    WorldTest::TearDown();
  }

  static void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  static engine::Transform& Thing(engine::Vector3 position = {}, const std::string& name = "Thing") {
    engine::GameObject& object = world().CreateObject(name);
    object.transform().SetPosition(position);
    return object.transform();
  }

  static engine::MeshRenderer& Painted(const std::string& name = "Painted") {
    return *world().CreateObject(name).AddComponent<engine::MeshRenderer>();
  }

  // Everything a test wants to see happen, in the order it happened.
  std::vector<std::string> log;
  auto Note(std::string line) {
    return [this, line = std::move(line)] { log.push_back(line); };
  }
};

// Vectors compare within a small tolerance, with readable failures.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
