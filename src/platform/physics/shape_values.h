#pragma once
// Checks shared by the collider types when they turn their values into world shapes.
#include <cmath>
#include <sstream>
#include <string>

#include "platform/base/math/vector.h"

namespace engine::physics_detail {

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsPositive(float value) { return std::isfinite(value) && value > 0; }

inline Vector3 Absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

template <class V>
std::string Describe(const char* what, const V& value) {
  std::ostringstream out;
  out << what << " " << value;
  return out.str();
}

}  // namespace engine::physics_detail
