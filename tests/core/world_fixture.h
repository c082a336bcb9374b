#pragma once
#include <gtest/gtest.h>

#include "platform/core/world.h"

// Every scene test starts from an empty world with clocks at zero.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { world().Reset(); }
  void TearDown() override { world().Reset(); }
  static engine::World& world() { return engine::World::Current(); }
  static void Frame(double seconds = 1.0 / 60) { world().Tick(seconds); }
  static void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
};
