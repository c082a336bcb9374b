#pragma once
#include <array>
#include <string>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shader_library.h"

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
  Count,
};

// One linked program of the shader library with its uniform locations.
class Program {
 public:
  // False with error holding the compiler's or linker's words.
  bool Build(ShaderKind kind, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint location(Uniform uniform) const { return locations_[static_cast<size_t>(uniform)]; }

 private:
  GLuint id_ = 0;
  std::array<GLint, static_cast<size_t>(Uniform::Count)> locations_{};
};

}  // namespace engine::gl
