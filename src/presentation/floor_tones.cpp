#include "presentation/floor_tones.h"

#include "match/match_state.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {

void FloorTones::Start() {
  const FloorManager* stage = MatchState::Instance().floorManager.Get();
  if (!stage || tones.empty()) return;
  // The final floor keeps the ground designed for it: it is the goal, not one more floor.
  for (size_t i = 0; i + 1 < stage->floors.size(); ++i) {
    const Floor* floor = stage->floors[i].Get();
    engine::Transform* ground = floor ? floor->transform().Find(groundName) : nullptr;
    auto* renderer = ground ? ground->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer) renderer->material().SetColor(tones[i % tones.size()]);
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::FloorTones);
