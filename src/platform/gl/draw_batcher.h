#pragma once
// Groups the frame's draws into instanced batches: everything with the same mesh, program
// and texture in one queue becomes one draw call. Opaque work is ordered to change state
// as little as possible; see-through work is drawn back to front.
#include <cstdint>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/base/math/vector.h"
#include "platform/gl/shader_library.h"

namespace engine {
struct Mesh;
struct Texture;
}  // namespace engine

namespace engine::gl {

// What one instance hands the programs; laid out as the instanced vertex inputs read it.
struct InstanceData {
  float model[16];
  Color color;   // main colour; the +z face colour of walls
  Color colorX;  // +x face colour of walls; outline colour of texts
  Color colorY;  // +y face colour of walls
  Vector4 params{0, 0, 1, 1};  // outline width (x) or texture rectangle (u0, v0, u1, v1)
};
static_assert(sizeof(InstanceData) == 32 * sizeof(float), "instance data must stay tightly packed");

enum class RenderQueue : uint8_t {
  Opaque = 0,
  Shadow = 1,       // after opaque work, before see-through work; blended, no depth writes
  Transparent = 2,  // blended, back to front
  Overlay = 3,      // blended, back to front, last and without the depth test
};

struct DrawKey {
  const Mesh* mesh = nullptr;
  ShaderKind shader = ShaderKind::Toon;
  const Texture* texture = nullptr;  // null: plain white
  RenderQueue queue = RenderQueue::Opaque;

  bool operator==(const DrawKey&) const = default;
};

struct DrawBatch {
  DrawKey key;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

class DrawBatcher {
 public:
  void Clear();
  // depth: distance in front of the camera, used to order see-through work.
  void Add(const DrawKey& key, const InstanceData& instance, float depth);
  // Orders and groups what was added; the instances are then stored batch after batch.
  void Build();

  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<InstanceData>& instances() const { return sorted_; }

 private:
  struct Item {
    DrawKey key;
    float depth;
    uint32_t index;
  };
  std::vector<Item> items_;
  std::vector<InstanceData> added_;
  std::vector<InstanceData> sorted_;
  std::vector<DrawBatch> batches_;
};

}  // namespace engine::gl
