#include "platform/render/lighting_setup.h"

#include "platform/render/render_lists.h"
#include "platform/scene/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LightingSetup);

namespace {
// Orders applications so the latest one wins; only compared, never reset.
uint64_t NextApplyOrder() {
  static uint64_t counter = 0;
  return ++counter;
}

// The set-ups applied and not since disabled or destroyed: a few, where the world holds
// thousands of objects.
EnabledList<LightingSetup>& Applied() {
  static EnabledList<LightingSetup> list;
  return list;
}
}  // namespace

void LightingSetup::Apply(Transform* root) {
  for (auto& handle : objects) {
    GameObject* object = handle.Get();
    if (!object) continue;
    if (root && &object->transform() != root) object->transform().SetParent(root, false);
    object->SetActive(true);
  }
  appliedOrder_ = NextApplyOrder();
  Applied().Add(*this, appliedSlot_);
}

void LightingSetup::DisableObjects() {
  for (auto& handle : objects)
    if (GameObject* object = handle.Get()) object->SetActive(false);
  appliedOrder_ = 0;
  Applied().Remove(appliedSlot_);
}

void LightingSetup::OnDestroy() {
  appliedOrder_ = 0;
  Applied().Remove(appliedSlot_);
}

LightingSetup::~LightingSetup() { Applied().Remove(appliedSlot_); }

LightingSetup* LightingSetup::Active() {
  LightingSetup* latest = nullptr;
  for (LightingSetup* setup : Applied().items()) {
    // One destroyed before it ever woke keeps its place until it is freed, at the end of
    // the frame; it is gone already.
    if (setup->instanceId().index == 0) continue;
    if (!latest || setup->appliedOrder_ > latest->appliedOrder_) latest = setup;
  }
  return latest;
}

}  // namespace engine
