#include "stage/tower_area.h"

#include "platform/physics/collider.h"
#include "stage/crowd_member.h"
#include "stage/tower.h"

namespace game {

void TowerArea::OnTriggerEnter(engine::Collider& other) {
  Tower* tower = GetComponentInParent<Tower>();
  CrowdMember* human = CrowdMember::Of(other);
  if (tower && human) human->EnterTowerArea(*tower);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TowerArea);
