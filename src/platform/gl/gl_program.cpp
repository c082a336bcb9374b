/*
 * Builds a shader program in two steps so that the driver can compile in the meantime. Start
 * creates both shaders and requests compile and link without asking for any status. Finish makes
 * the first status query, which may block, then either fills locations_ or reports why the build
 * failed. Start must come first, since Finish works on the GL names it left in the members.
 */
#include "platform/gl/gl_program.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine::gl {

namespace {

// Indexed by Uniform, so the order must match the enum: index 7 is both FogRange and uFogRange.
// The assert below compares only the counts, not the order.
constexpr const char* kUniformNames[] = {
    "uViewProjection", "uInverseViewProjection", "uCameraPosition", "uLightDirection",
    "uLightColor",     "uAmbient",               "uFogColor",       "uFogRange",
    "uSkyTop",         "uSkyHorizon",            "uScreenSize",     "uTexture",
    "uCoverage",       "uLightViewProjection",   "uShadowMap",      "uShadow",
    "uAmbientFromBelow",
};
static_assert(std::size(kUniformNames) == static_cast<size_t>(Uniform::Count));

GLuint StartCompile(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  // With no length array GL reads up to the closing zero byte; it copies the text, so source need
  // not outlive the call.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// The compiler's words on a shader that failed, or nothing.
std::optional<std::string> CompileError(GLuint shader, const char* stage) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return std::nullopt;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing zero and is 0 when there is no log; the one zeroed byte then
  // reads as an empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return std::string(stage) + " shader: " + log.data();
}

}  // namespace

void Program::Start(ShaderKind kind) {
  kind_ = kind;
  vertex_ = StartCompile(GL_VERTEX_SHADER, VertexShaderSource(kind));
  fragment_ = StartCompile(GL_FRAGMENT_SHADER, FragmentShaderSource(kind));
  id_ = glCreateProgram();
  glAttachShader(id_, vertex_);
  glAttachShader(id_, fragment_);
  glLinkProgram(id_);
}

bool Program::Finish(std::string& error) {
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  // A shader that does not compile is the better message than the link failing after it.
  std::optional<std::string> stageError;
  if (ok != GL_TRUE) {
    stageError = CompileError(vertex_, "vertex");
    if (!stageError) stageError = CompileError(fragment_, "fragment");
  }
  // Comes after the compile queries, which still need the shaders. While attached, a shader is
  // only marked for deletion and goes when the program does.
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  if (ok != GL_TRUE) {
    if (stageError) {
      error = "the " + std::string(ShaderKindName(kind_)) + " program: " + *stageError;
    } else {
      GLint length = 0;
      glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
      glGetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
      error = "the " + std::string(ShaderKindName(kind_)) + " program does not link: " + log.data();
    }
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  for (size_t i = 0; i < locations_.size(); ++i) locations_[i] = glGetUniformLocation(id_, kUniformNames[i]);
  return true;
}

}  // namespace engine::gl
