/*
 * A set-up counts as applied while its order number is non-zero. Apply takes the next number from
 * a shared counter, and Active scans the world's set-ups for the highest.
 */
#include "platform/render/lighting_setup.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LightingSetup);

namespace {
// Orders applications so the latest one wins; only compared, never reset.
uint64_t NextApplyOrder() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

void LightingSetup::Apply(Transform* root) {
  for (auto& handle : objects) {
    GameObject* object = handle.Get();
    if (!object) continue;
    // Skips a root that is itself one of the objects, which would otherwise become its own parent.
    if (root && &object->transform() != root) object->transform().SetParent(root, false);
    object->SetActive(true);
  }
  appliedOrder_ = NextApplyOrder();
}

void LightingSetup::DisableObjects() {
  // Handles that no longer resolve are skipped.
  for (auto& handle : objects)
    if (GameObject* object = handle.Get()) object->SetActive(false);
  // Zero is free to mean "not applied" because the counter's first value is 1.
  appliedOrder_ = 0;
}

void LightingSetup::OnDestroy() { appliedOrder_ = 0; }

LightingSetup* LightingSetup::Active() {
  LightingSetup* latest = nullptr;
  for (LightingSetup* setup : World::Current().FindObjectsOfType<LightingSetup>(true))
    if (setup->appliedOrder_ != 0 && (!latest || setup->appliedOrder_ > latest->appliedOrder_)) latest = setup;
  return latest;
}

}  // namespace engine
