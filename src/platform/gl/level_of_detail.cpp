/*
 * Picks a detail level from a part's size in pixels and swaps a round unit primitive for a
 * prebuilt mesh with fewer segments.
 */
#include "platform/gl/level_of_detail.h"

#include <array>
#include <memory>

#include "platform/render/mesh.h"

namespace engine::gl {

namespace {

// Below these sizes in pixels a part drops to the next coarser version.
constexpr float kFullDetailPixels = 64;
constexpr float kMediumDetailPixels = 24;

struct Versions {
  std::shared_ptr<const Mesh> full;
  std::shared_ptr<const Mesh> medium;
  std::shared_ptr<const Mesh> low;
};

// Same unit sizes as Mesh::Primitive's shapes, fewer segments.
const std::array<Versions, 3>& AllVersions() {
  // Built on the first call and kept for the whole run, so the raw pointers AtDetail returns stay
  // valid.
  static const std::array<Versions, 3> versions{{
      {Mesh::Primitive("sphere"), Mesh::Sphere(0.5f, 10, 6), Mesh::Sphere(0.5f, 6, 4)},
      {Mesh::Primitive("capsule"), Mesh::Capsule(0.5f, 2, 10, 2), Mesh::Capsule(0.5f, 2, 6, 1)},
      {Mesh::Primitive("cylinder"), Mesh::Cylinder(0.5f, 2, 10), Mesh::Cylinder(0.5f, 2, 6)},
  }};
  return versions;
}

}  // namespace

// Both limits belong to the finer side: 64 gives Full, 63.9 and 24 give Medium, 23.9 gives Low.
Detail DetailForPixels(float pixels) {
  if (pixels >= kFullDetailPixels) return Detail::Full;
  return pixels >= kMediumDetailPixels ? Detail::Medium : Detail::Low;
}

const Mesh* AtDetail(const Mesh* mesh, Detail detail) {
  if (detail == Detail::Full || !mesh) return mesh;
  // Matches by address, not by shape: an equal sphere built separately is returned unchanged.
  for (const Versions& v : AllVersions())
    if (v.full.get() == mesh) return detail == Detail::Medium ? v.medium.get() : v.low.get();
  return mesh;
}

}  // namespace engine::gl
