#pragma once
#include <memory>

#include "platform/data/fields.h"
#include "platform/render/material.h"
#include "platform/render/material_codec.h"
#include "platform/render/render_lists.h"
#include "platform/scene/component.h"

namespace engine {

// Base of everything drawn in the world. Switch drawing off and on with SetEnabled.
//
// Materials work as players of such engines expect: sharedMaterial() is the material the
// renderer draws with, shared with other renderers until material() is first called;
// that call copies it into an instance owned by this renderer alone, which is drawn and
// returned from then on, and edits to it leave the shared one untouched.
class Renderer : public Component {
 public:
  Material& material();
  Material& sharedMaterial();
  const Material& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Replaces any instance: the renderer draws this one and owns no copy.
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  bool hasMaterialInstance() const { return ownsInstance_; }
  // What the drawing side uses; never null.
  const std::shared_ptr<Material>& drawnMaterial() const;

  // Round soft shadow on the ground under the object (characters, pickups).
  bool blobShadow = false;
  float blobShadowRadius = 0.5f;
  // Whether the body casts into a light's shadow map. Grounds that only receive leave it
  // off: they would fill the whole map and shade nothing.
  bool castsShadows = true;

  ENGINE_BASE_FIELDS(material_, blobShadow, blobShadowRadius, castsShadows);

  RendererKind kind() const { return kind_; }

  // A switched-on renderer is in its kind's draw list; types that override these call them.
  void OnEnable() override;
  void OnDisable() override;
  ~Renderer() override;

 protected:
  Renderer() = default;
  explicit Renderer(RendererKind kind) : kind_(kind) {}

 private:
  mutable std::shared_ptr<Material> material_;
  bool ownsInstance_ = false;
  RendererKind kind_ = RendererKind::Other;
  int drawListSlot_ = -1;
};

}  // namespace engine
