/*
 * Builds, multiplies, inverts and prints 4x4 matrices stored column by column and applied to
 * column vectors, so in a * b the right-hand factor acts first. Translate, Rotate and Scale all go
 * through TRS, which fills whole columns, while LookAt, Perspective and Ortho set single cells by
 * row and column. View space looks along positive z, and both projections map near to -1 and far
 * to 1. Points can be transformed with a divide by w or by a shorter route that ignores the bottom
 * row.
 */
#include "platform/base/math/matrix.h"

#include <cmath>
#include <ostream>

#include "platform/base/math/mathf.h"

namespace engine {

namespace {

// Determinants this close to zero leave no usable inverse.
constexpr float kMinDeterminant = 1e-12f;

}  // namespace

// The cell at row r and column c is m[c * 4 + r], so column 3, the translation, is m[12] to m[15].
// The index is not checked and must be 0 to 3.
Vector4 Matrix4x4::GetColumn(int col) const {
  return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

void Matrix4x4::SetColumn(int col, Vector4 v) {
  m[col * 4] = v.x;
  m[col * 4 + 1] = v.y;
  m[col * 4 + 2] = v.z;
  m[col * 4 + 3] = v.w;
}

// Each column is where a unit axis ends up after scaling and rotating, and the last is the
// position, so points are scaled, then rotated, then moved. With scale 2, no rotation and position
// (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0). Normalizing first keeps the quaternion's
// length from affecting the scale.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  const Quaternion q = rotation.normalized();
  const Vector3 right = q * Vector3::right() * scale.x;
  const Vector3 up = q * Vector3::up() * scale.y;
  const Vector3 forward = q * Vector3::forward() * scale.z;
  Matrix4x4 result;
  result.SetColumn(0, ToVector4(right));
  result.SetColumn(1, ToVector4(up));
  result.SetColumn(2, ToVector4(forward));
  result.SetColumn(3, ToVector4(position, 1.0f));
  return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
  return TRS(offset, Quaternion::Identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
  return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  return TRS(Vector3::zero(), Quaternion::Identity(), scale);
}

// Does the full product with the perspective divide. When w is 0 there is nothing to divide by,
// and x, y and z are returned undivided.
Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
  const Vector4 clip = *this * ToVector4(point, 1.0f);
  if (clip.w == 0.0f) return ToVector3(clip);
  return ToVector3(clip) / clip.w;
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when the bottom row is
// (0, 0, 0, 1). Projection matrices need MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
  return MultiplyVector(point) + GetPosition();
}

// Uses only the upper-left 3x3 block, so directions are rotated and scaled but not translated.
// Surface normals under uneven scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// Fills inv with the transposed cofactors, then divides them all by the determinant. A matrix that
// cannot be inverted gives the zero matrix instead of an error, so callers that may pass one have
// to test for it.
Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion, laid out as in the common GL utility formulation.
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

  // Expands along the first column, m[0] to m[3], reusing the cofactors already in inv[0], inv[4],
  // inv[8] and inv[12].
  const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // The limit is absolute and the determinant grows with the cube of a uniform scale: a scale of
  // 0.00005 has determinant 1.25e-13 and so yields the zero matrix.
  if (std::fabs(determinant) < kMinDeterminant) return Zero();
  Matrix4x4 result;
  for (int i = 0; i < 16; ++i) result.m[i] = inv[i] / determinant;
  return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
  }
  return result;
}

// The vertical field of view sets the focal length, and aspect is width over height. aspect must
// not be 0 and zNear must differ from zFar, as both are divided by. With near 1 and far 3 the
// depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float focal = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
  const float depth = zFar - zNear;
  Matrix4x4 result = Zero();
  result(0, 0) = focal / aspect;
  result(1, 1) = focal;
  result(2, 2) = (zFar + zNear) / depth;
  result(2, 3) = -2.0f * zFar * zNear / depth;
  // Copies view-space z into w, so the later divide makes distant things smaller.
  result(3, 2) = 1.0f;
  return result;
}

// Scales and shifts each axis range onto [-1, 1]. With left 0 and right 10 the x scale is 0.2 and
// the offset -1, so x = 10 maps to 1. Opposite bounds must differ. Cells not set here keep their
// default-constructed values.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 result;
  result(0, 0) = 2.0f / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  result(2, 2) = 2.0f / (zFar - zNear);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return result;
}

// Writes the camera's axes as rows, not columns, which inverts its rotation without calling
// Inverse. The last column then brings eye to the origin: with forward (0, 0, 1) and eye (0, 0,
// -5), the forward row ends in 5, so the world origin lands at z = 5. The bottom row is left as
// constructed.
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  const Quaternion facing = Quaternion::LookRotation(target - eye, up);
  const Vector3 right = facing * Vector3::right();
  const Vector3 viewUp = facing * Vector3::up();
  const Vector3 forward = facing * Vector3::forward();
  Matrix4x4 view;
  const Vector3 rows[3] = {right, viewUp, forward};
  for (int row = 0; row < 3; ++row) {
    view(row, 0) = rows[row].x;
    view(row, 1) = rows[row].y;
    view(row, 2) = rows[row].z;
    view(row, 3) = -Vector3::Dot(rows[row], eye);
  }
  return view;
}

// Sums into a separate result, so an assignment such as a = a * b never reads cells it has already
// overwritten.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result = Matrix4x4::Zero();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      result(row, col) = sum;
    }
  }
  return result;
}

// Computes just the translation column of a * b, where b's last column is (position, 1), adding
// terms in the same order as operator*. It does not divide by w.
Vector3 Matrix4x4::ProductTranslation(const Matrix4x4& a, Vector3 position) {
  const float column[4] = {position.x, position.y, position.z, 1.0f};
  float out[3];
  for (int row = 0; row < 3; ++row) {
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) sum += a(row, k) * column[k];
    out[row] = sum;
  }
  return {out[0], out[1], out[2]};
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {Vector4::Dot(a.GetRow(0), v), Vector4::Dot(a.GetRow(1), v), Vector4::Dot(a.GetRow(2), v),
          Vector4::Dot(a.GetRow(3), v)};
}

// Exact comparison: a matrix holding NaN is not equal even to itself, while 0 and -0 match.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

// Prints row by row, although storage is by column, with no line break after the last row.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
  for (int row = 0; row < 4; ++row) out << (row == 0 ? "" : "\n") << matrix.GetRow(row);
  return out;
}

}  // namespace engine
