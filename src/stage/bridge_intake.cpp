#include "stage/bridge_intake.h"

#include "platform/physics/collider.h"
#include "stage/bridge.h"
#include "stage/crowd_member.h"

namespace game {

void BridgeIntake::OnTriggerEnter(engine::Collider& other) {
  Bridge* bridge = GetComponentInParent<Bridge>();
  CrowdMember* human = CrowdMember::Of(other);
  if (bridge && human && human->EnterBridgeIntake(*bridge)) bridge->AddPusher(*human);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BridgeIntake);
