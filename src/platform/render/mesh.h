#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json/json_fwd.h"

#include "platform/base/math/vector.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// Triangles in object space; front faces wind clockwise seen from outside, as suits the
// left-handed world.
// Primitives are centred on the origin unless said otherwise, unit sized by default.
struct Mesh {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  uint64_t version = 1;  // bump after editing so the drawing side uploads again

  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
  static std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 3);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 16, int stacks = 10);
  // Along y, total height including the caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int slices = 16,
                                       int capStacks = 4);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int slices = 16);
  // In the xz plane, facing up.
  static std::shared_ptr<Mesh> Plane(float width = 1, float depth = 1);
  // In the xy plane, facing -z (towards a camera looking down +z).
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
  // A wedge rising from y = 0 at z = -depth/2 to y = height at z = +depth/2.
  static std::shared_ptr<Mesh> Ramp(float width = 1, float height = 1, float depth = 1);

  // The shared unit primitive by name: "box", "roundedBox", "sphere", "capsule",
  // "cylinder", "plane", "quad", "ramp". Null for an unknown name. The result is shared
  // and must not be edited.
  static std::shared_ptr<const Mesh> Primitive(std::string_view name);

  // {"vertices": [[x,y,z, nx,ny,nz, u,v], ...], "indices": [...]}; a missing normal list
  // entry is computed per face. Null with error naming the place on bad input.
  static std::shared_ptr<Mesh> FromJson(const engine::Json& data, const std::string& source,
                                        std::string& error);
};

}  // namespace engine
