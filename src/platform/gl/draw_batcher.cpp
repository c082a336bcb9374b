#include "platform/gl/draw_batcher.h"

#include <algorithm>
#include <functional>

namespace engine::gl {

namespace {

// Outlines go after the bodies they surround: most of a hull lies behind its body and
// then fails the depth test instead of being shaded and painted over.
int ShaderOrder(ShaderKind kind) { return kind == ShaderKind::Outline ? kShaderKindCount : static_cast<int>(kind); }

bool DrawsBefore(const DrawKey& a, float depthA, uint32_t indexA, const DrawKey& b, float depthB, uint32_t indexB) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.queue == RenderQueue::Transparent || a.queue == RenderQueue::Overlay) {
    if (depthA != depthB) return depthA > depthB;
    return indexA < indexB;
  }
  if (ShaderOrder(a.shader) != ShaderOrder(b.shader)) return ShaderOrder(a.shader) < ShaderOrder(b.shader);
  if (a.mesh != b.mesh) return std::less<const void*>{}(a.mesh, b.mesh);
  if (a.texture != b.texture) return std::less<const void*>{}(a.texture, b.texture);
  return indexA < indexB;
}

}  // namespace

void DrawBatcher::Clear() {
  items_.clear();
  added_.clear();
  sorted_.clear();
  batches_.clear();
}

void DrawBatcher::Add(const DrawKey& key, const InstanceData& instance, float depth) {
  items_.push_back({key, depth, static_cast<uint32_t>(added_.size())});
  added_.push_back(instance);
}

void DrawBatcher::Build() {
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return DrawsBefore(a.key, a.depth, a.index, b.key, b.depth, b.index);
  });
  sorted_.clear();
  // Room doubles: reserving the exact count took new room whenever the scene drew a few
  // more instances than ever before, every few frames while a crowd grows.
  if (sorted_.capacity() < items_.size()) sorted_.reserve(std::max(items_.size(), 2 * sorted_.capacity()));
  batches_.clear();
  for (const Item& item : items_) {
    if (batches_.empty() || !(batches_.back().key == item.key))
      batches_.push_back({item.key, static_cast<uint32_t>(sorted_.size()), 0});
    ++batches_.back().instanceCount;
    sorted_.push_back(added_[item.index]);
  }
}

}  // namespace engine::gl
