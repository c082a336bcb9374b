/*
 * Assembles GLSL ES 3.00 source for each shader kind from shared text pieces, and translates
 * between names and kinds. Both source functions start with the version and precision lines, then
 * append the defines, uniforms and body that the kind needs. The two stages of a kind are linked
 * together, so what the vertex text hands on must match in name and type what the fragment text
 * reads. Sky, ui and depth have vertex text of their own, and the other kinds share the instanced
 * one, whose input slots must agree with the attributes the drawing code fills.
 */
#include "platform/gl/shader_library.h"

#include <array>

namespace engine::gl {

namespace {

// GLSL ES requires this on the very first line, so no other piece may go before it; the raw
// strings below begin with a line break.
constexpr std::string_view kVersion = "#version 300 es\n";
// ES fragment shaders have no default float precision. Using the same one in both stages also
// keeps the uniforms they share compatible at link time.
constexpr std::string_view kPrecision = "precision highp float;\nprecision mediump sampler2D;\n";

// The defines that switch the shared instanced vertex shader's optional steps.
constexpr std::string_view kOutlineDefine = "#define PUSH_ALONG_NORMAL 1\n";
// The mesh's UV then picks a point between the corners aParams.xy and aParams.zw: with x running
// from 0.25 to 0.5, a UV x of 0.5 becomes 0.375.
constexpr std::string_view kUvRectDefine = "#define UV_FROM_RECT 1\n";
constexpr std::string_view kShadowCoordDefine = "#define SHADOW_COORD 1\n";

// The light's shadow map as the lit programs see it. uShadow: strength (0: no map to
// read), softness in texels, one texel in map units, and how far a point is moved along
// its normal before it is looked up (in world units), so lit faces do not shadow
// themselves.
constexpr std::string_view kShadowUniforms = R"(
uniform mat4 uLightViewProjection;
uniform vec4 uShadow;
)";

// Shared by both stages. A program that leaves one of these unused may have no location for it.
constexpr std::string_view kSceneUniforms = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uAmbientFromBelow;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
)";

// Dividing by the squared scale before multiplying by the model equals the inverse transpose for
// rotate-and-scale matrices. With scale (2, 1, 1), normal (0.71, 0.71, 0) becomes about (0.45,
// 0.89, 0), tilted away from the stretched axis; the 1e-8 floors prevent division by zero. The
// outline push comes after the model matrix, so aParams.x is in world units whatever the object's
// scale. The shadow coordinate is not divided by w, so the light's matrix must be orthographic.
// Without shadows it stays at a constant 0.5.
constexpr std::string_view kInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aColorX;
layout(location = 9) in vec4 aColorY;
layout(location = 10) in vec4 aParams;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vColorX;
out vec4 vColorY;
out vec4 vParams;
#ifdef SHADOW_COORD
// Where the point lies on the shadow map, worked out per vertex: it varies linearly
// across a triangle, so the pixels need not multiply by the light's matrix each.
out vec3 vShadowCoord;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // Exact normals for rotate-and-scale matrices without an inverse per vertex.
  vec3 squaredScale = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                           dot(model[2].xyz, model[2].xyz));
  vec3 normal = mat3(model) * (aNormal / max(squaredScale, vec3(1e-8)));
  normal = normal / max(length(normal), 1e-8);
  vec4 world = model * vec4(aPosition, 1.0);
#ifdef PUSH_ALONG_NORMAL
  world.xyz += normal * aParams.x;
#endif
#ifdef UV_FROM_RECT
  vUv = mix(aParams.xy, aParams.zw, aUv);
#else
  vUv = aUv;
#endif
  vWorldPosition = world.xyz;
  vNormal = normal;
  vColor = aColor;
  vColorX = aColorX;
  vColorY = aColorY;
  vParams = aParams;
#ifdef SHADOW_COORD
  vShadowCoord = vec3(0.5);
  if (uShadow.x > 0.0) vShadowCoord = (uLightViewProjection * vec4(world.xyz + normal * uShadow.w, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Fog grows linearly with distance from the camera: for a range of 40 to 140, a point 90 away is
// half fog. The 1e-3 floor avoids dividing by zero when both ends are equal.
constexpr std::string_view kFragmentInputs = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vColorX;
in vec4 vColorY;
in vec4 vParams;
out vec4 outColor;
uniform sampler2D uTexture;
vec3 ApplyFog(vec3 color) {
  float distanceToEye = length(vWorldPosition - uCameraPosition);
  float fog = clamp((distanceToEye - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  return mix(color, uFogColor, fog);
}
)";

// The share of the light that reaches a point, from the shadow map.
constexpr std::string_view kShadowSampling = R"(
uniform highp sampler2DShadow uShadowMap;
in vec3 vShadowCoord;
float Sunlight() {
  if (uShadow.x <= 0.0) return 1.0;
  vec3 coord = vShadowCoord;
  if (any(lessThan(coord, vec3(0.0))) || any(greaterThan(coord, vec3(1.0)))) return 1.0;
  // One filtered tap compares a 2x2 texel block; with softness, four of them around the
  // point blur the edge over about softness + 1 texels.
  if (uShadow.y <= 0.0) return 1.0 - uShadow.x * (1.0 - texture(uShadowMap, coord));
  float spread = 0.5 * uShadow.y * uShadow.z;
  float seen = texture(uShadowMap, coord + vec3(-spread, -spread, 0.0)) +
               texture(uShadowMap, coord + vec3(spread, -spread, 0.0)) +
               texture(uShadowMap, coord + vec3(-spread, spread, 0.0)) +
               texture(uShadowMap, coord + vec3(spread, spread, 0.0));
  return 1.0 - uShadow.x * (1.0 - seen * 0.25);
}
)";

constexpr std::string_view kToonFragment = R"(
void main() {
  vec3 normal = normalize(vNormal);
  float facing = dot(normal, -uLightDirection);
  // Two soft bands: a lit side and a shaded side, no gradient in between to speak of. A
  // shadow turns the lit side towards the shaded one.
  float lit = smoothstep(-0.05, 0.2, facing);
  if (lit > 0.0) lit *= Sunlight();
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  // Rims light the sides of things; on floors and tops they would only band.
  float rim = pow(1.0 - clamp(dot(normal, toEye), 0.0, 1.0), 4.0) * (1.0 - abs(normal.y));
  // Bright but never blown out: the lit side stays under white for pale materials.
  // The sky's ambient falls from above: faces turned down get less of it.
  vec3 ambient = uAmbient * mix(uAmbientFromBelow, 1.0, normal.y * 0.5 + 0.5);
  vec3 light = mix(ambient * 0.85 + vec3(0.15), uLightColor, lit);
  vec3 color = vColor.rgb * light + uLightColor * rim * 0.2 * lit;
  // Small far figures draw no hull: inking their silhouette edge reads as the outline.
  float ink = vParams.y * smoothstep(0.45, 0.8, 1.0 - abs(dot(normal, toEye)));
  color = mix(color, vColorX.rgb, ink);
  outColor = vec4(ApplyFog(color), vColor.a);
}
)";

// Takes no lighting, but does take fog, so a distant hull fades along with its body.
constexpr std::string_view kOutlineFragment = R"(
void main() { outColor = vec4(ApplyFog(vColor.rgb), 1.0); }
)";

// The squares of a unit normal's components add up to 1, so the three axis colours blend without
// changing overall brightness: normal (0.6, 0.8, 0) takes 0.36 of vColorX and 0.64 of vColorY.
// Squaring also drops the sign, so opposite faces share a colour.
constexpr std::string_view kWallFragment = R"(
void main() {
  vec3 normal = normalize(vNormal);
  vec3 weight = normal * normal;
  vec3 color = vColorX.rgb * weight.x + vColorY.rgb * weight.y + vColor.rgb * weight.z;
  // Faces carry their own light; a shadow dims them as far as the ambient would.
  color *= mix(uAmbient * 0.85 + vec3(0.15), vec3(1.0), Sunlight());
  outColor = vec4(ApplyFog(color), 1.0);
}
)";

// The light's depth pass needs the position alone: no normals, nothing handed on.
constexpr std::string_view kDepthVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
void main() { gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

// The pass is after depth, which the rasteriser writes by itself; the colour is only a constant.
constexpr std::string_view kDepthFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// Discarding nearly clear pixels also stops them writing depth, which matters when this shader
// draws in the opaque queue.
constexpr std::string_view kUnlitFragment = R"(
void main() {
  vec4 color = texture(uTexture, vUv) * vColor;
  if (color.a < 0.004) discard;
  outColor = vec4(ApplyFog(color.rgb), color.a);
}
)";

// Draws a soft disc from the UVs alone, without the texture. fromCentre is 0 in the middle and 1
// where the disc touches the quad's edge; alpha is full up to 0.55, half at 0.775 and gone at 1,
// so the corners are cut away.
constexpr std::string_view kParticleFragment = R"(
void main() {
  float fromCentre = length(vUv - vec2(0.5)) * 2.0;
  float alpha = 1.0 - smoothstep(0.55, 1.0, fromCentre);
  if (alpha * vColor.a < 0.004) discard;
  outColor = vec4(ApplyFog(vColor.rgb), vColor.a * alpha);
}
)";

// A blob that starts fading at 0.25 of the way out and is half gone at 0.625. Unlike the particle
// disc it takes no fog.
constexpr std::string_view kShadowFragment = R"(
void main() {
  float fromCentre = length(vUv - vec2(0.5)) * 2.0;
  float alpha = (1.0 - smoothstep(0.25, 1.0, fromCentre)) * vColor.a;
  if (alpha < 0.004) discard;
  outColor = vec4(vColor.rgb, alpha);
}
)";

// The UVs arrive in texels, so 64 on an atlas 256 wide becomes 0.25. The outline is the greatest
// coverage among four diagonal taps 1.5 texels away, scaled by vColorX.a. That alpha is separate
// from vColor.a, so fading outlined text means lowering both.
constexpr std::string_view kTextFragment = R"(
void main() {
  // Glyph atlases hold coverage alone, in the red channel, and place glyphs in texels.
  vec2 texels = vec2(textureSize(uTexture, 0));
  vec2 uv = vUv / texels;
  float coverage = texture(uTexture, uv).r;
  vec2 step = 1.5 / texels;
  float around = max(max(texture(uTexture, uv + vec2(step.x, step.y)).r, texture(uTexture, uv - vec2(step.x, step.y)).r),
                     max(texture(uTexture, uv + vec2(step.x, -step.y)).r, texture(uTexture, uv + vec2(-step.x, step.y)).r));
  float outline = around * vColorX.a;
  float alpha = max(coverage * vColor.a, outline);
  if (alpha < 0.004) discard;
  vec3 color = mix(vColorX.rgb, vColor.rgb, coverage);
  outColor = vec4(ApplyFog(color), alpha);
}
)";

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is needed. With z
// equal to w the depth is 1, the far end, which the sky's depth test counts on.
constexpr std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane and takes the direction from the camera to it. The top
// colour is reached at direction.y = 0.5; at 0.125 the height is 0.25 and its root makes an even
// mix. Anything below the horizon gets the plain horizon colour.
constexpr std::string_view kSkyFragment = R"(
in vec2 vNdc;
out vec4 outColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  float height = clamp(direction.y * 2.0, 0.0, 1.0);
  outColor = vec4(mix(uSkyHorizon, uSkyTop, sqrt(height)), 1.0);
}
)";

// On an 800 by 600 screen the point (400, 150) lands at (0, 0.5). uScreenSize must use the same
// units as aPosition and must not be 0. These input slots are laid out differently from the
// instanced shader's.
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aRadius;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vRadius;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vRadius = aRadius;
  // Pixels with y down to clip space with y up.
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// uCoverage is meant to be 0 or 1: at 1 the texel becomes white with the red channel as alpha.
// vShape holds the position from the rectangle's centre and then its half size. With half size
// (50, 20) and radius 8, the point (50, 0) gives inner (8, -12) and distance 0, so alpha is halved
// right on the edge. A radius of 0 skips the shape test.
constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vRadius;
out vec4 outColor;
uniform sampler2D uTexture;
uniform float uCoverage;
void main() {
  // A glyph atlas holds coverage alone, in the red channel (white at that alpha), and
  // places glyphs in texels.
  vec2 uv = uCoverage > 0.5 ? vUv / vec2(textureSize(uTexture, 0)) : vUv;
  vec4 texel = texture(uTexture, uv);
  texel = mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uCoverage);
  vec4 color = texel * vColor;
  if (vRadius > 0.0) {
    // Signed distance to the rounded rectangle, antialiased over one pixel.
    vec2 inner = abs(vShape.xy) - (vShape.zw - vec2(vRadius));
    float distanceOut = length(max(inner, 0.0)) + min(max(inner.x, inner.y), 0.0) - vRadius;
    color.a *= clamp(0.5 - distanceOut, 0.0, 1.0);
  }
  if (color.a < 0.002) discard;
  outColor = color;
}
)";

// Must list exactly the kinds whose fragment body calls Sunlight(). Both stages ask here, so the
// shadow coordinate is written and read by the same kinds.
bool ReadsShadows(ShaderKind kind) { return kind == ShaderKind::Toon || kind == ShaderKind::Wall; }

std::string_view FragmentBody(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Toon: return kToonFragment;
    case ShaderKind::Outline: return kOutlineFragment;
    case ShaderKind::Wall: return kWallFragment;
    case ShaderKind::Unlit: return kUnlitFragment;
    case ShaderKind::Particle: return kParticleFragment;
    case ShaderKind::Shadow: return kShadowFragment;
    case ShaderKind::Text: return kTextFragment;
    case ShaderKind::Depth: return kDepthFragment;
    case ShaderKind::Sky: return kSkyFragment;
    case ShaderKind::Ui: return kUiFragment;
  }
  // Reached only by a value outside the listed kinds, since each case returns.
  return kToonFragment;
}

struct NamedKind {
  std::string_view name;
  ShaderKind kind;
};

// The size follows kShaderKindCount: an extra entry does not compile, but a forgotten one leaves a
// blank entry with an empty name.
constexpr std::array<NamedKind, kShaderKindCount> kKindNames{{
    {"sky", ShaderKind::Sky},
    {"toon", ShaderKind::Toon},
    {"outline", ShaderKind::Outline},
    {"wall", ShaderKind::Wall},
    {"unlit", ShaderKind::Unlit},
    {"particle", ShaderKind::Particle},
    {"shadow", ShaderKind::Shadow},
    {"text", ShaderKind::Text},
    {"depth", ShaderKind::Depth},
    {"ui", ShaderKind::Ui},
}};

// Shader names a material may carry and the program each one draws with.
constexpr std::array<NamedKind, 6> kMaterialShaders{{
    {"toon", ShaderKind::Toon},
    {"wall", ShaderKind::Wall},
    {"unlit", ShaderKind::Unlit},
    {"sprite", ShaderKind::Unlit},
    {"particle", ShaderKind::Particle},
    {"text", ShaderKind::Text},
}};

}  // namespace

// The view points at a string literal, so it stays valid for the life of the program.
std::string_view ShaderKindName(ShaderKind kind) {
  for (const auto& entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  return "toon";
}

// The match is exact, including case. Unknown and empty names become Toon, and so do "outline",
// "shadow" and "depth", which the material table does not list.
ShaderKind ShaderKindForMaterial(std::string_view shaderName) {
  for (const auto& entry : kMaterialShaders)
    if (entry.name == shaderName) return entry.kind;
  return ShaderKind::Toon;
}

std::string VertexShaderSource(ShaderKind kind) {
  std::string source(kVersion);
  source += kPrecision;
  if (kind == ShaderKind::Sky) return source += kSkyVertex;
  if (kind == ShaderKind::Ui) return source += kUiVertex;
  if (kind == ShaderKind::Depth) return source += kDepthVertex;
  // Defines have to come before the instanced text, whose #ifdef lines test them.
  if (kind == ShaderKind::Outline) source += kOutlineDefine;
  if (kind == ShaderKind::Unlit || kind == ShaderKind::Text) source += kUvRectDefine;
  if (ReadsShadows(kind)) source += kShadowCoordDefine;
  // GLSL needs names declared before use, so both uniform blocks go ahead of the main that reads
  // them.
  source += kSceneUniforms;
  source += kShadowUniforms;
  source += kInstancedVertex;
  return source;
}

std::string FragmentShaderSource(ShaderKind kind) {
  std::string source(kVersion);
  source += kPrecision;
  // These three bodies declare their own inputs and output; adding the shared ones would declare
  // outColor twice.
  if (kind != ShaderKind::Sky && kind != ShaderKind::Ui && kind != ShaderKind::Depth) {
    source += kSceneUniforms;
    source += kFragmentInputs;
  }
  // The order matters: Sunlight() reads uShadow, and the body appended last calls Sunlight().
  if (ReadsShadows(kind)) {
    source += kShadowUniforms;
    source += kShadowSampling;
  }
  source += FragmentBody(kind);
  return source;
}

}  // namespace engine::gl
