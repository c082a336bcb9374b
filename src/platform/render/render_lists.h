#pragma once
// The enabled renderers, cameras and lights. Each joins its list when it is switched on
// and leaves when it is switched off, as colliders do with physics, so a frame collects
// from what is live instead of scanning every object of the world.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/debug_check.h"

namespace engine {

class Renderer;
class Camera;
class Light;

// What the frame draws a renderer as; a renderer of another kind only casts its blob shadow.
enum class RendererKind : uint8_t { Mesh, SkinnedMesh, Sprite, Text, Particles, Other };
inline constexpr int kRendererKindCount = 6;

// Items in the order they joined; leaving moves the last item into the gap.
template <class T>
class EnabledList {
 public:
  void Add(T& item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(&item);
    slots_.push_back(&slot);
    ++version_;
  }
  void Remove(int& slot) {
    if (slot < 0) return;
    const auto index = static_cast<size_t>(slot);
    ENGINE_DEBUG_CHECK(index < items_.size() && slots_[index] == &slot, "an enabled list lost track of an item");
    items_[index] = items_.back();
    slots_[index] = slots_.back();
    *slots_[index] = slot;
    items_.pop_back();
    slots_.pop_back();
    slot = -1;
    ++version_;
  }
  const std::vector<T*>& items() const { return items_; }
  // Changes whenever an item joins or leaves.
  uint64_t version() const { return version_; }

 private:
  std::vector<T*> items_;
  std::vector<int*> slots_;
  uint64_t version_ = 0;
};

class RenderLists {
 public:
  static RenderLists& Get();

  const std::vector<Renderer*>& renderers(RendererKind kind) const {
    return renderers_[static_cast<int>(kind)].items();
  }
  const EnabledList<Camera>& cameras() const { return cameras_; }
  const EnabledList<Light>& lights() const { return lights_; }

  // Camera::main, worked out again only when a camera or a tag changed.
  Camera* mainCamera();

 private:
  friend class Renderer;
  friend class Camera;
  friend class Light;

  EnabledList<Renderer> renderers_[kRendererKindCount];
  EnabledList<Camera> cameras_;
  EnabledList<Light> lights_;
  Camera* mainCamera_ = nullptr;
  uint64_t mainCameraListVersion_ = ~uint64_t{0};
  uint64_t mainCameraTagChanges_ = ~uint64_t{0};
};

}  // namespace engine
