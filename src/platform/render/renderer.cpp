/*
 * Keeps a renderer in the draw list of its kind while enabled, and gives it a private material
 * copy on demand.
 */
#include "platform/render/renderer.h"

namespace engine {

void Renderer::OnEnable() { RenderLists::Get().renderers_[static_cast<int>(kind_)].Add(*this, drawListSlot_); }

// The slot is -1 when unlisted, so a repeated call does nothing.
void Renderer::OnDisable() { RenderLists::Get().renderers_[static_cast<int>(kind_)].Remove(drawListSlot_); }

// A renderer torn down without being switched off first must not stay in a list.
Renderer::~Renderer() { Renderer::OnDisable(); }

const std::shared_ptr<Material>& Renderer::drawnMaterial() const {
  // Built on first read, so a renderer holding null still gets a material.
  if (!material_) material_ = Material::Create();
  return material_;
}

Material& Renderer::material() {
  if (!ownsInstance_) {
    material_ = std::make_shared<Material>(*drawnMaterial());
    ownsInstance_ = true;
  }
  return *material_;
}

Material& Renderer::sharedMaterial() { return *drawnMaterial(); }

const Material& Renderer::sharedMaterial() const { return *drawnMaterial(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsInstance_ = false;
}

}  // namespace engine
