#pragma once

#include <limits>

// Scalar helpers shared by the vector, rotation and colour types. Angles are in degrees.
namespace engine::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Tolerance for "close enough to zero" checks on lengths, dots and divisors.
inline constexpr float kEpsilon = 1e-6f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// t is clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta without overshooting.
float MoveTowards(float current, float target, float maxDelta);
// Like MoveTowards, but turns the short way round the circle.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates the short way round the circle; t is clamped.
float LerpAngle(float a, float b, float t);
// Wraps t into [0, length).
float Repeat(float t, float length);
// Bounces t back and forth between 0 and length.
float PingPong(float t, float length);
// True when a and b differ by less than a millionth of the larger one (or of 1 near zero).
bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);
// Hermite ease between from and to; t is clamped.
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target that reaches it in about smoothTime seconds.
// velocity carries state between calls. A non-positive deltaTime leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Halves round to the even neighbour, so repeated rounding does not drift upwards.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
// Two-dimensional gradient noise in [0, 1]; continuous, deterministic on every platform,
// and 0.5 on integer lattice points.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
