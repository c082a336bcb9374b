#include "stage/jump_area.h"

#include "stage/collider_owner.h"
#include "stage/crowd_member.h"
#include "stage/human_body.h"
#include "stage/stage_runner.h"
#include "stage/tower.h"

namespace game {

void JumpArea::OnTriggerEnter(engine::Collider& other) {
  if (CrowdMember* human = OwnerOf<CrowdMember>(other)) {
    // The wall it walks to, not the one whose foot this is: a human on its way to its own
    // wall that brushes another's foot is still taken by its own.
    Tower* wall = human->ReachWallFoot();
    HumanBody* body = human->body();
    if (wall && body) wall->Stack(*body);
  }
  // Every human carries a leader's part too; only a team's running leader takes the climb.
  StageRunner* runner = OwnerOf<StageRunner>(other);
  Tower* own = GetComponentInParent<Tower>();
  if (runner && own) runner->ReachWallFoot(*own);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::JumpArea);
