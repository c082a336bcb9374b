/*
 * Tells a runner which floor it has crossed onto, taking that floor from the edge's parents rather
 * than from the runner.
 */
#include "stage/floor_edge.h"

#include "stage/collider_owner.h"
#include "stage/floor.h"
#include "stage/stage_runner.h"

namespace game {

void FloorEdge::OnTriggerEnter(engine::Collider& other) {
  Floor* floor = GetComponentInParent<Floor>();
  StageRunner* runner = OwnerOf<StageRunner>(other);
  if (floor && runner) runner->CrossFloorEdge(*floor);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::FloorEdge);
