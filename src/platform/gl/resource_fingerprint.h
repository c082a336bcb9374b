#pragma once
// Cheap fingerprints of a mesh or a picture: a few samples of the contents, enough to
// tell a new asset that landed at a freed one's address from the one already uploaded.
#include <cstdint>

namespace engine {
struct Mesh;
struct Texture;
}  // namespace engine

namespace engine::gl {

uint64_t Fingerprint(const Mesh& mesh);
uint64_t Fingerprint(const Texture& texture);

}  // namespace engine::gl
