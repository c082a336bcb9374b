#pragma once

#include <iosfwd>

#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"

// 4x4 transform in column-major order (m[col * 4 + row]) so it uploads to GL unchanged.
// Points are column vectors: (A * B) applies B first.
namespace engine {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4x4 Identity() { return {}; }
  static constexpr Matrix4x4 Zero() {
    return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  }

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Vector4 GetColumn(int col) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int col, Vector4 v);
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // The translation column of a * TRS(position, any rotation, any scale), to the bit: the
  // same sums in the same order as the whole product.
  static Vector3 ProductTranslation(const Matrix4x4& a, Vector3 position);

  // Full projective transform, divided by the resulting w (left alone when w is 0).
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform: ignores the bottom row. Faster for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Rotation and scale only, for directions.
  Vector3 MultiplyVector(Vector3 direction) const;

  // The zero matrix when this one cannot be inverted (e.g. a zero scale).
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;

  // GL clip matrix for a left-handed view looking down +z: near maps to NDC z -1, far to +1.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // Same clip conventions for a box-shaped view volume.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                         float zFar);
  // World-to-view matrix for an eye at eye looking at target; view +z points at target.
  // An eye on the target keeps the world axes; an up parallel to the view picks a
  // stable substitute.
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace engine
