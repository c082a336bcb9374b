#pragma once
#include "platform/render/asset_field.h"
#include "platform/render/renderer.h"

namespace engine {

// Draws one mesh at its object's pose with its material.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  MeshField mesh;  // a primitive name or a mesh file under assets

  ENGINE_FIELDS(mesh);

  void SetMesh(std::shared_ptr<const Mesh> shape) { mesh = {shape ? shape->name : std::string(), std::move(shape)}; }
};

}  // namespace engine
