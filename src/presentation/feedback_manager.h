#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/render/asset_field.h"
#include "platform/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// A feedback sticker ("Great!"): the first time it comes on it shows one of its pictures
// at random, pops in, holds, pops out and removes itself, 1.05 s in all.
class FeedbackManager : public engine::Component {
 public:
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kHoldSeconds = 0.55f;

  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::TextureField> feedbackSprites;
  engine::Vector3 startScale;

  void Start() override;

 private:
  void PopIn();

 public:
  ENGINE_FIELDS(feedbackSprites);
};

}  // namespace game
