#pragma once
// GPU copies of the scene's meshes and pictures, uploaded on first use and again when
// their version changes; copies not used for a while are let go.
#include <cstdint>
#include <unordered_map>

#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"

namespace engine {
struct Mesh;
struct Texture;
}  // namespace engine

namespace engine::gl {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class GpuResourceCache {
 public:
  // The vertex array also reads per-instance inputs from instanceBuffer (pointed per draw).
  const GpuMesh& MeshFor(const Mesh& mesh, GLuint instanceBuffer, RenderStats& stats);
  // A 1x1 white texture for null or empty pictures. A picture with a refill has its
  // pixels freed once uploaded (the one thing the cache writes into a picture).
  GLuint TextureFor(const Texture* texture, RenderStats& stats);
  // Drops copies unused for a while; call once a frame.
  void EndFrame();

 private:
  // Addresses can be reused once a mesh or picture is freed: the fingerprint tells a new
  // one at an old address from the one already uploaded.
  struct MeshEntry {
    GpuMesh gpu;
    uint64_t version = 0;
    uint64_t fingerprint = 0;
    uint64_t lastUsed = 0;
  };
  struct TextureEntry {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t fingerprint = 0;
    uint64_t lastUsed = 0;
  };
  void Upload(const Mesh& mesh, MeshEntry& entry, GLuint instanceBuffer);
  void Upload(const Texture& texture, TextureEntry& entry);
  GLuint White();

  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  GLuint white_ = 0;
  uint64_t frame_ = 1;
};

}  // namespace engine::gl
