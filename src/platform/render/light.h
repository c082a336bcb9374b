#pragma once
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

// A directional light shining along its object's forward axis. The first enabled one in
// the scene lights the toon shading and, with a shadow strength above 0, casts shadows
// from the opaque lit bodies in front of the main camera (blob shadows are then left out).
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
  // How much of the light a shadow takes away: 0 casts none, 1 leaves a shadowed lit
  // side as dark as a side turned away.
  float shadowStrength = 0;
  // How far the shadow's edge blurs, in texels of the shadow map.
  float shadowSoftness = 1;
  // The shadow map's side in texels, and how far in front of the camera shadows reach:
  // together they give the texels' size on the ground.
  int shadowResolution = 1024;
  float shadowDistance = 40;

  ENGINE_FIELDS(color, intensity, shadowStrength, shadowSoftness, shadowResolution, shadowDistance);

  // The enabled light made first; null when there is none.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

 private:
  int listSlot_ = -1;
};

}  // namespace engine
