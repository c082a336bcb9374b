/*
 * Hands a human to the parent bridge as a pusher, but only once the human itself has agreed to
 * leave its crowd.
 */
#include "stage/bridge_intake.h"

#include "stage/bridge.h"
#include "stage/collider_owner.h"
#include "stage/crowd_member.h"

namespace game {

void BridgeIntake::OnTriggerEnter(engine::Collider& other) {
  Bridge* bridge = GetComponentInParent<Bridge>();
  CrowdMember* human = OwnerOf<CrowdMember>(other);
  if (bridge && human && human->EnterBridgeIntake(*bridge)) bridge->AddPusher(*human);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BridgeIntake);
