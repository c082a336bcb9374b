#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/data/fields.h"
#include "platform/base/handle.h"
#include "platform/base/math/color.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class Floor;
class Tower;

// How far each racing team's walls are built, read at a glance: over every wall its
// count against its capacity ("4/10") on a plate, and the part still to build as a
// see-through ghost of the whole wall in the team's colour, so an empty wall shows its
// size ("0/10") instead of two bare poles. The counts show on the player's floor only;
// both go once a wall is full or the match ends.
class WallGauges : public engine::Component {
 public:
  float labelSize = 0.55f;
  float ghostOpacity = 0.22f;
  engine::Color labelColor = engine::Color::white();
  engine::Color plateColor{0.08f, 0.09f, 0.14f, 0.75f};

  void Start() override;
  void LateUpdate() override;

  ENGINE_FIELDS(labelSize, ghostOpacity, labelColor, plateColor);
  ENGINE_FIELD_RANGES((labelSize, 0.01f, 10.0f), (ghostOpacity, 0.0f, 1.0f));

 private:
  struct Gauge {
    engine::Handle<Tower> tower;
    engine::Handle<Floor> floor;
    engine::Handle<engine::TextMesh> label;
    engine::Handle<engine::MeshRenderer> ghost;
    int shown = -1;
  };
  void Add(Tower& tower);

  std::vector<Gauge> gauges_;
};

}  // namespace game
