#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

// One look of the scene: sky gradient, ambient light, fog, and the objects that belong to
// it (its lights, lamps, stars...). Applying it under a root moves its objects under that
// root, switches them on and makes its sky, ambient and fog the scene's; disabling it
// switches its objects off. The most recently applied set-up that is still applied wins.
class LightingSetup : public Component {
 public:
  Color skyTopColor{0.45f, 0.72f, 1.0f, 1};
  Color skyHorizonColor{0.85f, 0.93f, 1.0f, 1};
  Color ambientColor{0.55f, 0.58f, 0.65f, 1};
  // The share of the ambient that reaches faces turned to the ground (1: as much as faces
  // turned to the sky): below 1, undersides and the lower halves of rounded bodies darken,
  // as under an open sky.
  float ambientFromBelow = 1;
  Color fogColor{0.85f, 0.93f, 1.0f, 1};
  float fogStart = 40;
  float fogEnd = 140;
  std::vector<Handle<GameObject>> objects;

  ENGINE_FIELDS(skyTopColor, skyHorizonColor, ambientColor, ambientFromBelow, fogColor, fogStart, fogEnd, objects);

  // A null root leaves the objects where they are.
  void Apply(Transform* root);
  void DisableObjects();
  bool isApplied() const { return appliedOrder_ != 0; }

  // The set-up whose sky, ambient and fog are drawn; null when none was applied.
  static LightingSetup* Active();

  void OnDestroy() override;
  ~LightingSetup() override;

 private:
  uint64_t appliedOrder_ = 0;
  int appliedSlot_ = -1;  // in the list of applied set-ups, which a frame reads
};

}  // namespace engine
