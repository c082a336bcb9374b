/*
 * Passes a crowd member whose collider enters this trigger to the tower found through the parents;
 * lacking either, it does nothing.
 */
#include "stage/tower_area.h"

#include "stage/collider_owner.h"
#include "stage/crowd_member.h"
#include "stage/tower.h"

namespace game {

void TowerArea::OnTriggerEnter(engine::Collider& other) {
  Tower* tower = GetComponentInParent<Tower>();
  CrowdMember* human = OwnerOf<CrowdMember>(other);
  if (tower && human) human->EnterTowerArea(*tower);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TowerArea);
