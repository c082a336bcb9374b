#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/render/lighting_setup.h"
#include "platform/scene/component.h"

namespace engine {

// Shows lighting set-ups one after the other (day, night, ...) under a root, each for a
// while: showcases review every look in one run. The first is applied when the cycler
// starts; a non-positive time keeps it.
class LightingSetupCycler : public Component {
 public:
  std::vector<Handle<LightingSetup>> setups;
  Handle<Transform> root;
  float seconds = 4;

  ENGINE_FIELDS(setups, root, seconds);

  // Index of the set-up shown; -1 before the first.
  int currentSetup() const { return current_; }
  void Show(int index);

  void Start() override;
  void Update() override;
  // Moves the cycle on by dt seconds; Update calls it with the frame time.
  void Advance(float dt);

 private:
  int current_ = -1;
  float shownFor_ = 0;
};

}  // namespace engine
