/*
 * Checks the generated GLSL as plain text: each test asks for a kind's vertex or fragment source
 * and searches it for substrings, so nothing is compiled here. One parameterised suite holds the
 * rules common to the listed kinds, and the single tests after it pin the defines, uniforms and
 * calls that set particular kinds apart. A second parameterised suite covers the step before that,
 * where a material's shader name is turned into a kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/shader_library.h"

namespace engine::gl {
namespace {

// Builds the suffix gtest shows for each kind. The name is copied into a string first so that its
// first letter can be raised in place.
std::string KindName(const ::testing::TestParamInfo<ShaderKind>& info) {
  std::string name(ShaderKindName(info.param));
  name[0] = static_cast<char>(std::toupper(name[0]));
  return name;
}

class ShaderSourceTest : public ::testing::TestWithParam<ShaderKind> {};

TEST_P(ShaderSourceTest, BothStagesOpenWithTheVersionLineAndSetPrecision) {
  // rfind with a start of 0 can match only at index 0, so it tests for a prefix: it gives 0 when
  // the source opens with the directive and npos otherwise.
  for (const std::string& source : {VertexShaderSource(GetParam()), FragmentShaderSource(GetParam())}) {
    // GLSL ES rejects anything, even a blank line, before the version directive.
    EXPECT_EQ(source.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(source.find("precision highp float;"), std::string::npos);
    EXPECT_NE(source.find("void main()"), std::string::npos);
  }
}

TEST_P(ShaderSourceTest, FragmentStageWritesOneColour) {
  const std::string source = FragmentShaderSource(GetParam());
  EXPECT_NE(source.find("out vec4 outColor;"), std::string::npos);
  // GLSL ES 3.00 has no built-in gl_FragColor, so a leftover use would not compile under the
  // version line required above.
  EXPECT_EQ(source.find("gl_FragColor"), std::string::npos);
}

// This list is written by hand, so a new kind gets the common checks only once it is added here.
// The loop over kShaderKindCount further down picks new kinds up by itself.
INSTANTIATE_TEST_SUITE_P(Kinds, ShaderSourceTest,
                         ::testing::Values(ShaderKind::Sky, ShaderKind::Toon, ShaderKind::Outline, ShaderKind::Wall,
                                           ShaderKind::Unlit, ShaderKind::Particle, ShaderKind::Shadow,
                                           ShaderKind::Text, ShaderKind::Depth, ShaderKind::Ui),
                         KindName);

TEST(ShaderSource, OnlyTheOutlinePushesVerticesAlongTheirNormals) {
  EXPECT_NE(VertexShaderSource(ShaderKind::Outline).find("#define PUSH_ALONG_NORMAL"), std::string::npos);
  EXPECT_EQ(VertexShaderSource(ShaderKind::Toon).find("#define PUSH_ALONG_NORMAL"), std::string::npos);
}

// Unlit also serves "sprite" materials, as the name table below shows, so this covers sprites too.
TEST(ShaderSource, PicturesAndTextReadTheirTextureRectangle) {
  EXPECT_NE(VertexShaderSource(ShaderKind::Unlit).find("#define UV_FROM_RECT"), std::string::npos);
  EXPECT_NE(VertexShaderSource(ShaderKind::Text).find("#define UV_FROM_RECT"), std::string::npos);
  EXPECT_EQ(VertexShaderSource(ShaderKind::Particle).find("#define UV_FROM_RECT"), std::string::npos);
}

TEST(ShaderSource, TheLitProgramsReadTheShadowMapAndNoOtherDoes) {
  for (int k = 0; k < kShaderKindCount; ++k) {
    // The cast relies on the enumerators running from 0 to kShaderKindCount - 1 without gaps.
    const auto kind = static_cast<ShaderKind>(k);
    const bool lit = kind == ShaderKind::Toon || kind == ShaderKind::Wall;
    const std::string source = FragmentShaderSource(kind);
    // Comparing two bools checks both directions at once: Toon and Wall must contain the text, and
    // for any other kind finding it is a failure. The streamed name tells which pass of the loop
    // failed.
    EXPECT_EQ(source.find("sampler2DShadow uShadowMap") != std::string::npos, lit) << ShaderKindName(kind);
    EXPECT_EQ(source.find("Sunlight()") != std::string::npos, lit) << ShaderKindName(kind);
    EXPECT_EQ(VertexShaderSource(kind).find("#define SHADOW_COORD") != std::string::npos, lit) << ShaderKindName(kind);
  }
}

TEST(ShaderSource, ToonBodiesTakeLessAmbientOnFacesTurnedDown) {
  // The needle is an exact piece of an argument list, so renaming the uniform or changing the
  // spacing fails this test even if the shading stays the same.
  EXPECT_NE(FragmentShaderSource(ShaderKind::Toon).find("uAmbientFromBelow, 1.0, normal.y"), std::string::npos);
}

TEST(ShaderSource, TheDepthPassHandsNothingOnToItsFragments) {
  const std::string vertex = VertexShaderSource(ShaderKind::Depth);
  EXPECT_EQ(vertex.find(" out "), std::string::npos);
  // The spaces around the word matter: "void main()", which the suite above requires, contains
  // "in" as well.
  EXPECT_EQ(FragmentShaderSource(ShaderKind::Depth).find(" in "), std::string::npos);
}

struct MaterialShaderCase {
  std::string shaderName;
  ShaderKind kind;
};

class MaterialShaderTest : public ::testing::TestWithParam<MaterialShaderCase> {};

TEST_P(MaterialShaderTest, MaterialShaderNamesPickTheirProgram) {
  EXPECT_EQ(ShaderKindForMaterial(GetParam().shaderName), GetParam().kind);
}

// "sprite" shares the Unlit program, while an empty or unknown name falls back to Toon instead of
// failing.
INSTANTIATE_TEST_SUITE_P(Names, MaterialShaderTest,
                         ::testing::Values(MaterialShaderCase{"toon", ShaderKind::Toon},
                                           MaterialShaderCase{"wall", ShaderKind::Wall},
                                           MaterialShaderCase{"unlit", ShaderKind::Unlit},
                                           MaterialShaderCase{"sprite", ShaderKind::Unlit},
                                           MaterialShaderCase{"particle", ShaderKind::Particle},
                                           MaterialShaderCase{"text", ShaderKind::Text},
                                           MaterialShaderCase{"Toon", ShaderKind::Toon},
                                           MaterialShaderCase{"", ShaderKind::Toon},
                                           MaterialShaderCase{"no such shader", ShaderKind::Toon}),
                         [](const auto& info) {
                           // Gtest names must be unique and may not hold spaces, so other
                           // characters are dropped and the index is added: "no such shader" at
                           // index 8 becomes "nosuchshader8", and the empty name becomes "Empty".
                           std::string name;
                           for (char c : info.param.shaderName)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name.empty() ? std::string("Empty") : name + std::to_string(info.index);
                         });

}  // namespace
}  // namespace engine::gl
