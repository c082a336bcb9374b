#pragma once
#include "platform/gl/gl_api.h"

namespace engine::gl {

// The depth texture the light's view is drawn into and the lit programs read back with a
// depth comparison. It exists from the start (one texel while no light casts), so the
// lit programs always have a depth texture to read.
class ShadowMap {
 public:
  void Init();
  // Makes the map resolution texels square; false when the driver cannot draw into it
  // (the frame then keeps its blob shadows).
  bool Prepare(int resolution);
  // Draws into the prepared map from now on, cleared.
  void BeginDrawing();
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
