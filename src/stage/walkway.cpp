/*
 * Fits a walkway between a tower's wall and the floor above it. Start looks the two up, switches
 * the object off when there is no upper floor, and otherwise lets FitTo place and stretch the
 * parts.
 */
#include "stage/walkway.h"

#include <algorithm>

#include "platform/base/trace.h"
#include "platform/scene/game_object.h"
#include "stage/floor.h"
#include "stage/tower.h"

namespace game {

void Walkway::Start() {
  const Tower* wall = GetComponentInParent<Tower>();
  const Floor* above = wall ? wall->topFloor.Get() : nullptr;
  if (!above) {
    gameObject().SetActive(false);
    return;
  }
  FitTo(*above, wall->bottomFloorY());
}

void Walkway::FitTo(const Floor& nextFloor, float bottomY) {
  engine::Vector3 start = transform().position();
  start.y = nextFloor.surfaceY();
  transform().SetPosition(start);
  const float end = nextFloor.transform().position().z + landingDepth;
  // Never negative: a floor edge at z 30 with landingDepth 10.5 and a start at z 12 gives 28.5.
  fittedLength_ = std::max(end - start.z, 0.0f);
  if (engine::Transform* stretched = span.Get()) {
    engine::Vector3 scale = stretched->localScale();
    scale.z = fittedLength_;
    stretched->SetLocalScale(scale);
  }
  if (engine::Transform* under = pier.Get()) {
    // The deck's thickness comes off so the pier ends under it: 5 up with a 0.4 deck leaves 4.6.
    const float height = std::max(start.y - bottomY - deckThickness, 0.0f);
    const float rampStart = nextFloor.transform().position().z;
    under->SetLocalScale({under->localScale().x, height, rampLength});
    // The box is centred, hence the half height and half ramp.
    under->SetPosition({under->position().x, bottomY + height / 2, rampStart + rampLength / 2});
  }
  engine::Trace::Event("walkway_fitted", {{"floor", nextFloor.id}, {"length", fittedLength_}, {"y", start.y}});
}

}  // namespace game

// After the floors are lined up, so the next floor stands where it will stay.
ENGINE_REGISTER_COMPONENT(game::Walkway, -90);
