/*
 * Applies one of two lighting setups under a shared root and disables the other's objects,
 * skipping a setup that is not assigned.
 */
#include "presentation/lighting_manager.h"

#include "platform/render/lighting_setup.h"

namespace game {

void LightingManager::Start() { SetLighting(kDay); }

void LightingManager::SetLighting(int option) {
  if (option == kDay) {
    if (night) night->DisableObjects();
    if (day) day->Apply(root.Get());
  } else {
    if (night) night->Apply(root.Get());
    if (day) day->DisableObjects();
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LightingManager);
