#pragma once
#include "platform/base/math/vector.h"
#include "platform/render/asset_field.h"
#include "platform/render/renderer.h"

namespace engine {

// A picture standing in the world on its object's local xy plane, facing -z, centred on
// the object. Its colour multiplies the picture and the material colour. drawnOverScene
// keeps it on top of whatever stands between it and the camera (a marker that must
// never be lost in a crowd).
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) {}
  TextureField sprite;
  Color color = Color::white();
  Vector2 size{1, 1};  // world units
  bool flipX = false;
  bool drawnOverScene = false;

  ENGINE_FIELDS(sprite, color, size, flipX, drawnOverScene);

  void SetSprite(std::shared_ptr<Texture> picture, std::string name = {}) { sprite = {std::move(name), std::move(picture)}; }
};

}  // namespace engine
