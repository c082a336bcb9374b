#pragma once

#include <cstdint>

#include "platform/base/math/vector.h"

// Seedable PCG32 generator. Every draw is built from integer arithmetic and IEEE-exact float
// operations, so a seed gives the same sequence on every platform and standard library.
namespace engine {

class Random {
 public:
  // Real draws pick one of kUnitSteps + 1 evenly spaced points, so both bounds are reachable.
  static constexpr uint32_t kUnitSteps = 1u << 24;
  static constexpr uint64_t kDefaultSeed = 1;

  explicit Random(uint64_t seed);
  void Seed(uint64_t seed);

  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform between min and max, both included; the bounds may come in either order.
  float Range(float min, float max);
  // Uniform integer in [min, maxExclusive); min when maxExclusive <= min.
  int RangeExclusive(int min, int maxExclusive);
  // Uniform integer in [min, maxInclusive]; min when maxInclusive < min.
  int RangeInclusive(int min, int maxInclusive);
  // True with probability p: never for p <= 0, always for p >= 1.
  bool Chance(float p);
  // Uniform point in the disc of radius 1 (border included).
  Vector2 InsideUnitCircle();
  // Uniform direction of length 1.
  Vector3 OnUnitSphere();

  // Raw 32-bit output and an unbiased integer in [0, bound) (0 when bound is 0).
  uint32_t NextUint();
  uint32_t NextBelow(uint32_t bound);

  // Maps a step in [0, kUnitSteps] onto [min, max]: step 0 is exactly min, kUnitSteps exactly max.
  static float RangeFromStep(uint32_t step, float min, float max);

  // The engine's generator, reseeded from the app's --seed flag; starts at kDefaultSeed.
  static Random& Shared();

 private:
  uint64_t state_ = 0;
};

}  // namespace engine
