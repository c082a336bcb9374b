#pragma once
// Where the light's shadow map looks: a box along the light around what the camera sees
// near it. No GL, so the fit can be checked without a context.
#include "platform/gl/scene_collector.h"

namespace engine::gl {

struct ShadowView {
  CameraView light;          // orthographic, looking along the light
  float texelWorldSize = 0;  // the larger side of one shadow-map texel, in world units
};

// Fits the light's box around the camera's view volume up to distance in front of it,
// reaching back towards the light far enough to take in what stands above. The box keeps
// its size while the camera only moves and steps in whole texels, so shadow edges hold
// still instead of crawling as the camera follows.
ShadowView FitShadowView(const CameraView& camera, Vector3 lightDirection, float distance, int resolution);

}  // namespace engine::gl
