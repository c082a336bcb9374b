#pragma once
// Vectors as loaders store them in JSON: [x, y, z].
#include "platform/base/json/json.h"

#include "platform/base/math/vector.h"

namespace engine {

// False, leaving out untouched, unless in is an array of exactly three numbers.
inline bool ReadVector(const engine::Json& in, Vector3& out) {
  if (!in.is_array() || in.size() != 3) return false;
  for (const auto& n : in)
    if (!n.is_number()) return false;
  out = {in[0].get<float>(), in[1].get<float>(), in[2].get<float>()};
  return true;
}

}  // namespace engine
