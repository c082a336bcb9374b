#pragma once
#include <array>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_library.h"

namespace engine::gl {

// The uniforms any of the programs may read; a program lacking one gets -1 and skips it.
enum class Uniform {
  ViewProjection,
  InverseViewProjection,
  CameraPosition,
  LightDirection,
  LightColor,
  Ambient,
  FogColor,
  FogRange,
  SkyTop,
  SkyHorizon,
  ScreenSize,
  Texture,
  Coverage,
  LightViewProjection,
  ShadowMap,
  Shadow,
  AmbientFromBelow,
  Count,
};

// One linked program of the shader library with its uniform locations. Building is in two
// halves: Start hands the sources to the driver and returns at once; Finish waits for the
// result. Asking for a result in between would make the driver (a browser's GPU process)
// finish each program before the next is even sent, so all programs are started first
// and the game goes on loading while they compile.
class Program {
 public:
  void Start(ShaderKind kind);
  // False with error holding the compiler's or linker's words.
  bool Finish(std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint location(Uniform uniform) const { return locations_[static_cast<size_t>(uniform)]; }

 private:
  ShaderKind kind_ = ShaderKind::Toon;
  GLuint id_ = 0;
  GLuint vertex_ = 0;
  GLuint fragment_ = 0;
  std::array<GLint, static_cast<size_t>(Uniform::Count)> locations_{};
};

}  // namespace engine::gl
