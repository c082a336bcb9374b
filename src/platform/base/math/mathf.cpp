/*
 * Implements scalar clamping, interpolation, angle, rounding and noise helpers as free functions
 * that keep no state between calls; SmoothDamp's velocity lives with the caller. The angle
 * functions build on each other: Repeat wraps a difference, DeltaAngle turns it into a signed
 * short way round, and MoveTowardsAngle and LerpAngle add that to the starting angle. PerlinNoise
 * reads a permutation table fixed at compile time, so equal inputs pick the same gradients on each
 * run.
 */
#include "platform/base/math/mathf.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine::Mathf {

namespace {

// Must stay a power of two, because PerlinNoise wraps cells with a mask of kNoisePeriod - 1, and
// at most 256, because table entries are stored in uint8_t. The noise repeats after this many
// cells on each axis.
constexpr int kNoisePeriod = 256;
constexpr uint64_t kNoiseTableSeed = 0x5eed'5eed'2024ULL;
// Two-dimensional noise with these eight gradients stays within [-1, 1].
constexpr std::array<std::array<float, 2>, 8> kNoiseGradients = {{
    {1.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f},
    {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f},
}};

constexpr uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Built at compile time from a fixed seed so every platform gets the same table.
constexpr std::array<uint8_t, kNoisePeriod * 2> MakePermutation() {
  std::array<uint8_t, kNoisePeriod> shuffled{};
  for (int i = 0; i < kNoisePeriod; ++i) shuffled[i] = static_cast<uint8_t>(i);
  uint64_t state = kNoiseTableSeed;
  // Fisher-Yates shuffle from the top down: j is in [0, i] and entries are only swapped, so each
  // value 0 to 255 still occurs once.
  for (int i = kNoisePeriod - 1; i > 0; --i) {
    const int j = static_cast<int>(SplitMix64(state) % static_cast<uint64_t>(i + 1));
    const uint8_t swap = shuffled[i];
    shuffled[i] = shuffled[j];
    shuffled[j] = swap;
  }
  // Stored twice so that lookups need no second wrap: the largest index PerlinNoise forms is 255 +
  // 255 + 1 = 511.
  std::array<uint8_t, kNoisePeriod * 2> doubled{};
  for (int i = 0; i < kNoisePeriod * 2; ++i) doubled[i] = shuffled[i % kNoisePeriod];
  return doubled;
}

constexpr std::array<uint8_t, kNoisePeriod * 2> kPermutation = MakePermutation();

// Runs from 0 to 1 with zero slope at both ends, which hides the seams between noise cells.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float GradientDot(int hash, float dx, float dy) {
  const auto& g = kNoiseGradients[static_cast<size_t>(hash) & 7u];
  return g[0] * dx + g[1] * dy;
}

}  // namespace

// NaN fails both comparisons and is returned as it came.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Within reach it returns target itself; otherwise the result continues from current and is not
// wrapped. From 350 towards 10 with maxDelta 5, delta is 20 and the result is 355; with maxDelta
// 30 it is 10, not 370.
float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// From 350 to 10 the raw difference -340 wraps to 20. From 10 to 350 it is 340, which is over 180
// and becomes -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Floor, unlike truncation, wraps negatives upwards: -30 with length 360 gives 330. The clamp
// absorbs rounding error, and a tiny negative t can round to length itself, so callers that index
// by the result must allow for that.
float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// With length 3, t = 4 wraps to 4 within a period of 6 and folds back to 3 - 1 = 2.
float PingPong(float t, float length) {
  const float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

bool Approximately(float a, float b) {
  const float scale = std::fmax(std::fmax(std::fabs(a), std::fabs(b)), 1.0f);
  return std::fabs(b - a) < kEpsilon * scale;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // A paused frame must not divide by zero and poison velocity with NaN.
  if (!(deltaTime > 0.0f)) return current;
  constexpr float kMinSmoothTime = 0.0001f;
  smoothTime = std::fmax(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), accurate for the step sizes of a frame loop.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The speed limit works by pulling the target closer. With current 0, target 100, maxSpeed 10
  // and smoothTime 1, change is limited to -10 and the spring aims at 10.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float clampedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = clampedTarget + (change + temp) * decay;
  // Never overshoot the real target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

// 2.5 first rounds up to 3, which is odd, so it falls back to 2; 3.5 goes to 4 and stays. Working
// from the floor makes negatives follow the same rule: -2.5 gives -2. The result must fit in int,
// since the cast is undefined otherwise.
int RoundToInt(float value) {
  const float floored = std::floor(value);
  const float fraction = value - floored;
  float rounded = fraction < 0.5f ? floored : floored + 1.0f;
  if (fraction == 0.5f && std::fmod(rounded, 2.0f) != 0.0f) rounded = floored;
  return static_cast<int>(rounded);
}

int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }

int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float cellX = std::floor(x);
  const float cellY = std::floor(y);
  // Reducing before the cast keeps huge coordinates out of integer overflow.
  const int ix = static_cast<int>(std::fmod(cellX, kNoisePeriod)) & (kNoisePeriod - 1);
  // fmod keeps the sign, and the mask then wraps negatives: cell -1 becomes 255.
  const int iy = static_cast<int>(std::fmod(cellY, kNoisePeriod)) & (kNoisePeriod - 1);
  const float fx = x - cellX;
  const float fy = y - cellY;
  const float u = Fade(fx);
  const float v = Fade(fy);

  const auto& p = kPermutation;
  // Hashes the four corners of the cell. At ix = 255 the right-hand corners read p[256], which
  // equals p[0], so the pattern joins up at the period.
  const int h00 = p[p[ix] + iy];
  const int h10 = p[p[ix + 1] + iy];
  const int h01 = p[p[ix] + iy + 1];
  const int h11 = p[p[ix + 1] + iy + 1];

  const float bottom = LerpUnclamped(GradientDot(h00, fx, fy), GradientDot(h10, fx - 1.0f, fy), u);
  const float top =
      LerpUnclamped(GradientDot(h01, fx, fy - 1.0f), GradientDot(h11, fx - 1.0f, fy - 1.0f), u);
  // Maps [-1, 1] to [0, 1]; the clamp catches rounding just past either end.
  return Clamp01(0.5f * (LerpUnclamped(bottom, top, v) + 1.0f));
}

}  // namespace engine::Mathf
