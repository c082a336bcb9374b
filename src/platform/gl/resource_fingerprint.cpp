/*
 * Hashes the sizes and up to 16 evenly spread samples of a mesh or picture, so the cost stays flat
 * however large the asset is.
 */
#include "platform/gl/resource_fingerprint.h"

#include <cstring>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine::gl {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr size_t kSamples = 16;

void Mix(uint64_t& hash, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * kFnvPrime;
}

// Hashes the value's raw bytes, so use it only for types without padding, whose bytes could differ
// between equal values.
template <class T>
void MixValue(uint64_t& hash, const T& value) {
  Mix(hash, &value, sizeof(value));
}

}  // namespace

uint64_t Fingerprint(const Mesh& mesh) {
  uint64_t hash = kFnvOffset;
  MixValue(hash, mesh.vertices.size());
  MixValue(hash, mesh.indices.size());
  for (size_t s = 0; s < kSamples && !mesh.vertices.empty(); ++s) {
    // Spreads the samples over the whole array: with 100 vertices they are 0, 6, 12 and so on up
    // to 93. With fewer than 16, some repeat. Only positions are read, so a changed normal or uv
    // has to show in the version.
    const MeshVertex& v = mesh.vertices[s * mesh.vertices.size() / kSamples];
    MixValue(hash, v.position.x);
    MixValue(hash, v.position.y);
    MixValue(hash, v.position.z);
  }
  for (size_t s = 0; s < kSamples && !mesh.indices.empty(); ++s) MixValue(hash, mesh.indices[s * mesh.indices.size() / kSamples]);
  return hash;
}

uint64_t Fingerprint(const Texture& texture) {
  uint64_t hash = kFnvOffset;
  MixValue(hash, texture.width);
  MixValue(hash, texture.height);
  MixValue(hash, texture.smooth);
  MixValue(hash, texture.repeat);
  MixValue(hash, texture.format);
  // A picture that is handed back without its pixels after upload is told apart by its
  // version and size alone.
  if (texture.refill) return hash;
  const size_t bytes = texture.BytesPerPixel();
  const size_t pixels = texture.pixels.size() / bytes;
  // Divides before scaling by bytes, so each sample starts on a whole pixel: with 100 pixels of 4
  // bytes, sample 1 is pixel 6 at byte 24.
  for (size_t s = 0; s < kSamples && pixels > 0; ++s) Mix(hash, &texture.pixels[(s * pixels / kSamples) * bytes], bytes);
  return hash;
}

}  // namespace engine::gl
