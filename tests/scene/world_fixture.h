#pragma once
#include <gtest/gtest.h>

#include "platform/engine_reset.h"
#include "platform/scene/world.h"

// Every scene test starts from the engine as a fresh start finds it: an empty world with
// clocks at zero, empty in-memory stored settings, no input, actions, clips or trace capture.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  static engine::World& world() { return engine::World::Current(); }
  static void Frame(double seconds = 1.0 / 60) { world().Tick(seconds); }
  static void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
};
