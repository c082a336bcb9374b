#pragma once
#include <vector>

#include "platform/animation/animation.h"
#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace game {

class Tower;

// One block of a tower's wall. It stays invisible until a stacked human lights it: then it
// pops to its designed size and its lighting colours turn to its team's colour.
class WallSegment : public engine::Component {
 public:
  engine::Handle<Tower> tower;
  engine::Handle<engine::MeshRenderer> renderer;
  engine::Color newColor;
  engine::Color idleColor;
  int id = 0;
  engine::Vector3 originalScale;
  std::vector<engine::Handle<engine::Animation>> arrowAnimations;

  // Hides the segment and takes its own copy of its material, so lighting one segment
  // never lights another.
  void Init(Tower& owner, int segmentId);
  // Pops the segment in and lights it; the delay is accepted for callers and not used.
  void Climbed(float delay);
  void TurnOnArrowAnimations();

  ENGINE_FIELDS(arrowAnimations);
};

}  // namespace game
