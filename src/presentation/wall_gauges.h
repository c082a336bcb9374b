#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/font.h"
#include "presentation/label_placement.h"

namespace engine {
class Camera;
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
// both go once a wall is full or the match ends. A count that would sit under the
// interface marked to keep clear (a wall at the screen's edge under the switches) moves
// off it, as the crowd counts do.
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
    engine::Vector3 home;  // in front of the wall's middle
    float width = 0;       // of the count's text, in lines
    int shown = -1;
  };
  void Add(Tower& tower);
  // Moves the shown counts off the kept interface and apart.
  void MoveOffTheInterface(const engine::Camera& camera);

  std::vector<Gauge> gauges_;
  // Kept between frames so a settled frame allocates nothing.
  std::vector<Gauge*> placed_;
  std::vector<label_placement::Box> boxes_;
  std::vector<label_placement::Area> keptClear_;
  label_placement::Room placementRoom_;
  engine::Font::Layout measured_;
};

}  // namespace game
