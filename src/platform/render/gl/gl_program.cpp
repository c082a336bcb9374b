/*
 * Turns the shader library's GLSL sources into linked GL programs. Build compiles the vertex
 * stage, then the fragment stage, links both, and only then fills the table that location() reads.
 * A failure at any step deletes the GL objects made so far and hands back the driver's log in
 * error.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

namespace engine::gl {

namespace {

// In the order of the Uniform enumerators: Build stores the location of name i in slot i, and
// location() reads that slot by enumerator. The assertion below checks the count, not the order.
constexpr const char* kUniformNames[] = {
    "uViewProjection", "uInverseViewProjection", "uCameraPosition", "uLightDirection",
    "uLightColor",     "uAmbient",               "uFogColor",       "uFogRange",
    "uSkyTop",         "uSkyHorizon",            "uScreenSize",     "uTexture",
};
static_assert(std::size(kUniformNames) == static_cast<size_t>(Uniform::Count));

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so an empty log still reads as a terminated string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool Program::Build(ShaderKind kind, std::string& error) {
  std::string stageError;
  GLuint vertex = Compile(GL_VERTEX_SHADER, VertexShaderSource(kind), stageError);
  // Skipped when the vertex stage failed, so stageError keeps the first failure.
  GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, FragmentShaderSource(kind), stageError) : 0;
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    error = "the " + std::string(ShaderKindName(kind)) + " program: " + stageError;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // GL keeps an attached shader until its program is deleted, so these calls only give up our hold
  // on them.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "the " + std::string(ShaderKindName(kind)) + " program does not link: " + log.data();
    glDeleteProgram(program);
    return false;
  }
  // Set after a successful link only: a failed Build leaves the earlier id and locations in place.
  id_ = program;
  for (size_t i = 0; i < locations_.size(); ++i) locations_[i] = glGetUniformLocation(program, kUniformNames[i]);
  return true;
}

}  // namespace engine::gl
