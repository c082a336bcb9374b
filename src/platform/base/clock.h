#pragma once
#include <cstdint>

namespace engine::detail {

// The frame loop's clocks, advanced by World::Tick and read through Time::.
struct Clock {
  double time = 0;
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  double fixedTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

Clock& TheClock();

}  // namespace engine::detail
