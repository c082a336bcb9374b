#pragma once
#include "platform/core/math/vector.h"
#include "platform/render/asset_field.h"
#include "platform/render/renderer.h"

namespace engine {

// A picture standing in the world on its object's local xy plane, facing -z, centred on
// the object. Its colour multiplies the picture and the material colour.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) {}
  TextureField sprite;
  Color color = Color::white();
  Vector2 size{1, 1};  // world units
  bool flipX = false;

  ENGINE_FIELDS(sprite, color, size, flipX);

  void SetSprite(std::shared_ptr<Texture> picture, std::string name = {}) { sprite = {std::move(name), std::move(picture)}; }
};

}  // namespace engine
