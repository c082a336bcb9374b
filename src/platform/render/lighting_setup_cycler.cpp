/*
 * Steps through lighting set-ups by time. Update feeds the frame time to Advance, which adds it up
 * and passes the next index to Show, where set-ups are switched and the clock restarts.
 */
#include "platform/render/lighting_setup_cycler.h"

#include "platform/base/time.h"
#include "platform/scene/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LightingSetupCycler);

void LightingSetupCycler::Start() {
  if (current_ < 0 && !setups.empty()) Show(0);
}

void LightingSetupCycler::Update() { Advance(Time::deltaTime()); }

void LightingSetupCycler::Advance(float dt) {
  if (setups.empty() || seconds <= 0) return;
  if (current_ < 0) Show(0);
  shownFor_ += dt;
  if (shownFor_ < seconds) return;
  // Wraps around: with three set-ups, index 2 gives (2 + 1) % 3 = 0.
  Show((current_ + 1) % static_cast<int>(setups.size()));
}

void LightingSetupCycler::Show(int index) {
  if (index < 0 || index >= static_cast<int>(setups.size())) return;
  // The others go off first, so an object shared with the shown set-up ends up active.
  for (size_t i = 0; i < setups.size(); ++i)
    if (static_cast<int>(i) != index)
      if (LightingSetup* other = setups[i].Get()) other->DisableObjects();
  if (LightingSetup* shown = setups[static_cast<size_t>(index)].Get()) shown->Apply(root.Get());
  current_ = index;
  shownFor_ = 0;
}

}  // namespace engine
