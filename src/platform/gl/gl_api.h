#pragma once
// The one place that includes the GLES 3 header. On the web the calls are emscripten's
// own; elsewhere they are pointers filled at start-up, so the engine library links into
// headless programs (tests, benchmarks) that have no GL library at all.
#include <string>

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#endif

// name, pointer type of every GL entry point the renderer uses.
#define RACE_GL_FUNCTIONS(X)                                        \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                        \
  X(glAttachShader, PFNGLATTACHSHADERPROC)                          \
  X(glBindBuffer, PFNGLBINDBUFFERPROC)                              \
  X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                    \
  X(glBindTexture, PFNGLBINDTEXTUREPROC)                            \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                    \
  X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                \
  X(glBufferData, PFNGLBUFFERDATAPROC)                              \
  X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                        \
  X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)      \
  X(glClear, PFNGLCLEARPROC)                                        \
  X(glClearColor, PFNGLCLEARCOLORPROC)                              \
  X(glClearDepthf, PFNGLCLEARDEPTHFPROC)                            \
  X(glCompileShader, PFNGLCOMPILESHADERPROC)                        \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                        \
  X(glCreateShader, PFNGLCREATESHADERPROC)                          \
  X(glCullFace, PFNGLCULLFACEPROC)                                  \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                        \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                        \
  X(glDeleteShader, PFNGLDELETESHADERPROC)                          \
  X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                      \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)              \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC)                                \
  X(glDepthMask, PFNGLDEPTHMASKPROC)                                \
  X(glDisable, PFNGLDISABLEPROC)                                    \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC)                              \
  X(glDrawBuffers, PFNGLDRAWBUFFERSPROC)                            \
  X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)        \
  X(glEnable, PFNGLENABLEPROC)                                      \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)    \
  X(glFinish, PFNGLFINISHPROC)                                      \
  X(glFlush, PFNGLFLUSHPROC)                                        \
  X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)          \
  X(glFrontFace, PFNGLFRONTFACEPROC)                                \
  X(glGenBuffers, PFNGLGENBUFFERSPROC)                              \
  X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                    \
  X(glGenTextures, PFNGLGENTEXTURESPROC)                            \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                    \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                          \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                  \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC)                            \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)              \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC)                            \
  X(glPixelStorei, PFNGLPIXELSTOREIPROC)                            \
  X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC)                        \
  X(glScissor, PFNGLSCISSORPROC)                                    \
  X(glShaderSource, PFNGLSHADERSOURCEPROC)                          \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                              \
  X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                        \
  X(glUniform1f, PFNGLUNIFORM1FPROC)                                \
  X(glUniform1i, PFNGLUNIFORM1IPROC)                                \
  X(glUniform2f, PFNGLUNIFORM2FPROC)                                \
  X(glUniform3f, PFNGLUNIFORM3FPROC)                                \
  X(glUniform4f, PFNGLUNIFORM4FPROC)                                \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                  \
  X(glUseProgram, PFNGLUSEPROGRAMPROC)                              \
  X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)            \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)            \
  X(glViewport, PFNGLVIEWPORTPROC)

namespace engine::gl {

#if !defined(__EMSCRIPTEN__)
// Inside engine::gl these shadow the global names, so drawing code reads as plain GL.
#define RACE_GL_DECLARE(name, type) extern type name;
RACE_GL_FUNCTIONS(RACE_GL_DECLARE)
#undef RACE_GL_DECLARE
#endif

// Finds a GL entry point by name, e.g. eglGetProcAddress; null when unknown.
using ProcLoader = void* (*)(const char* name);

// Fills the entry points with loader, or from the system's GLES library when loader is
// null. False with error naming what is missing; always true on the web.
bool LoadApi(ProcLoader loader, std::string& error);

}  // namespace engine::gl
