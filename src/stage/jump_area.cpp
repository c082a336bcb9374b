#include "stage/jump_area.h"

#include "platform/physics/collider.h"
#include "stage/crowd_member.h"
#include "stage/human_body.h"
#include "stage/tower.h"

namespace game {

void JumpArea::OnTriggerEnter(engine::Collider& other) {
  CrowdMember* human = CrowdMember::Of(other);
  if (!human) return;
  // The wall it walks to, not the one whose foot this is: a human on its way to its own
  // wall that brushes another's foot is still taken by its own.
  Tower* wall = human->ReachWallFoot();
  HumanBody* body = human->body();
  if (wall && body) wall->Stack(*body);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::JumpArea);
