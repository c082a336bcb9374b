#pragma once
// The renderer's GLSL ES 3.00 programs, assembled from shared pieces. Plain strings, no
// GL: the sources can be checked without a context.
#include <string>
#include <string_view>

namespace engine::gl {

enum class ShaderKind {
  Sky,       // the background gradient, drawn first
  Toon,      // flat-shaded colour lit by the scene's light, ambient and rim
  Outline,   // inverted hull pushed out along the normals, drawn behind Toon
  Wall,      // each face coloured by the property of the axis it faces
  Unlit,     // pictures: texture times colour
  Particle,  // round soft dots
  Shadow,    // round soft blob on the ground
  Text,      // glyph coverage from a font atlas, with an outline
  Depth,     // depth alone, seen from the light: the shadow map's casters
  Ui,        // screen quads with rounded corners
};
inline constexpr int kShaderKindCount = static_cast<int>(ShaderKind::Ui) + 1;

std::string_view ShaderKindName(ShaderKind kind);

// The program a material's shader name asks for. Unknown names draw as Toon so a
// mistyped name still shows the object.
ShaderKind ShaderKindForMaterial(std::string_view shaderName);

// Vertex inputs shared by every instanced program.
namespace Attribute {
inline constexpr int kPosition = 0;
inline constexpr int kNormal = 1;
inline constexpr int kUv = 2;
inline constexpr int kModel = 3;  // four columns: 3..6
inline constexpr int kColor = 7;
inline constexpr int kColorX = 8;
inline constexpr int kColorY = 9;
inline constexpr int kParams = 10;
inline constexpr int kCount = 11;
}  // namespace Attribute

// Vertex inputs of the screen quads.
namespace UiAttribute {
inline constexpr int kPosition = 0;
inline constexpr int kUv = 1;
inline constexpr int kColor = 2;
inline constexpr int kShape = 3;  // offset from the quad's centre (xy), half size (zw)
inline constexpr int kRadius = 4;
}  // namespace UiAttribute

std::string VertexShaderSource(ShaderKind kind);
std::string FragmentShaderSource(ShaderKind kind);

}  // namespace engine::gl
