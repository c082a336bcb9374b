#pragma once
#include "platform/gl/gl_api.h"

namespace engine::gl {

// The depth texture the light's view is drawn into and the lit programs read back with a
// depth comparison. It exists from the start (one texel while no light casts), so the
// lit programs always have a depth texture to read.
class ShadowMap {
 public:
  void Init();
  // Makes the map resolution texels square, draws into it from now on and clears it;
  // false, drawing nothing, when the driver cannot draw into it.
  bool BeginDrawing(int resolution);
  // Back to the screen's framebuffer, with a viewport of width x height.
  static void EndDrawing(int width, int height);
  GLuint texture() const { return texture_; }

 private:
  void Allocate(int resolution);

  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  int resolution_ = 0;
  bool drawable_ = false;
};

}  // namespace engine::gl
