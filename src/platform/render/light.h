#pragma once
#include "platform/scene/component.h"
#include "platform/data/fields.h"
#include "platform/base/math/color.h"

namespace engine {

// A directional light shining along its object's forward axis. The first enabled one in
// the scene lights the toon shading.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;

  ENGINE_FIELDS(color, intensity);

  // The enabled light made first; null when there is none.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

 private:
  int listSlot_ = -1;
};

}  // namespace engine
