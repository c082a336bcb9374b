#pragma once
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// With the colour-blind setting on, puts each racing team's shape where its colour
// alone would tell it apart: flat on its towers' pads, beside its bridges' counts and on
// its marker of the progress bar (the leader's tag carries it through the leader
// labels). Placed once, when the match starts.
class TeamShapeMarks : public engine::Component {
 public:
  float padShapeSize = 1.1f;
  float bridgeShapeSize = 0.55f;
  float markerShapeSize = 11;  // in the progress bar's layout units
  engine::Color padShapeColor{0.1f, 0.11f, 0.17f, 0.8f};
  engine::Color shapeColor = engine::Color::white();
  engine::Color shapeOutline{0.1f, 0.11f, 0.17f, 0.9f};

  void Start() override;

  ENGINE_FIELDS(padShapeSize, bridgeShapeSize, markerShapeSize, padShapeColor, shapeColor, shapeOutline);
  ENGINE_FIELD_RANGES((padShapeSize, 0.01f, 10.0f), (bridgeShapeSize, 0.01f, 10.0f), (markerShapeSize, 0.1f, 200.0f));

 private:
  void MarkStage(int level);
  void MarkProgressBar();
};

}  // namespace game
