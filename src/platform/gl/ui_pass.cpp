/*
 * Draws the interface's quads in one pass over whatever is already in the bound framebuffer. Init
 * records the vertex layout once; Draw then rebuilds the batch, uploads it to a single buffer and
 * issues one draw call per run. Init has to come first, since Draw relies on the vertex array, the
 * buffer and the started program. The batch and the buffer are kept between frames so their
 * storage is reused.
 */
#include "platform/gl/ui_pass.h"

#include <cmath>
#include <cstddef>

#include "platform/render/texture.h"

namespace engine::gl {

void UiPass::Init() {
  program_.Start(ShaderKind::Ui);
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  // The buffer must be bound before the attributes are set, because each glVertexAttribPointer
  // call stores the current array buffer in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attribute = [&](int location, int size, size_t offset) {
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(UiAttribute::kPosition, 2, offsetof(UiVertex, x));
  attribute(UiAttribute::kUv, 2, offsetof(UiVertex, u));
  attribute(UiAttribute::kColor, 4, offsetof(UiVertex, r));
  // Four floats read from offsetX on also cover offsetY, halfWidth and halfHeight, so these fields
  // must stay adjacent and in this order in UiVertex.
  attribute(UiAttribute::kShape, 4, offsetof(UiVertex, offsetX));
  attribute(UiAttribute::kRadius, 1, offsetof(UiVertex, radius));
  glBindVertexArray(0);
}

bool UiPass::Draw(const UiDrawList& list, int width, int height, GpuResourceCache& cache, RenderStats& stats,
                  std::string& error) {
  BuildUiBatch(list, batch_);
  // An empty batch returns before the program is finished, so having nothing to draw counts as
  // success and costs no wait.
  if (batch_.runs.empty() || width <= 0 || height <= 0) return true;
  if (!programReady_) {
    if (!program_.Finish(error)) return false;
    programReady_ = true;
  }
  stats.uiQuads += static_cast<int>(batch_.vertices.size() / 6);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that blending keeps an opaque target opaque: 0.5
  // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);

  program_.Use();
  // The list may have been laid out for another size than the drawable's: it says which.
  const float listWidth = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
  const float listHeight = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
  glUniform2f(program_.location(Uniform::ScreenSize), listWidth, listHeight);
  glUniform1i(program_.location(Uniform::Texture), 0);
  glUniform1f(program_.location(Uniform::Coverage), 0.f);
  bool coverageBound = false;
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (batch_.vertices.size() > capacity_) {
    // Growing by half again spares a reallocation on each small increase: 600 vertices reserve
    // room for 900. The buffer keeps its name, so the layout recorded in Init stays valid.
    capacity_ = batch_.vertices.size() + batch_.vertices.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(UiVertex)),
                  batch_.vertices.data());

  const float scaleX = static_cast<float>(width) / listWidth, scaleY = static_cast<float>(height) / listHeight;
  for (const UiRun& run : batch_.runs) {
    // Clips are in pixels from the top; the scissor counts from the bottom.
    const auto left = static_cast<GLint>(std::floor(run.clip.x * scaleX));
    // Left and top round down, right and bottom round up, so scaling never shaves a partly covered
    // pixel off a clip.
    const auto right = static_cast<GLint>(std::ceil(run.clip.xMax() * scaleX));
    const auto top = static_cast<GLint>(std::floor(run.clip.y * scaleY));
    const auto bottom = static_cast<GLint>(std::ceil(run.clip.yMax() * scaleY));
    // With height 600 and scale 1.5, a clip from y 10 to 30 becomes rows 15 to 45, so the scissor
    // starts at 555 and is 30 high.
    glScissor(left, height - bottom, right - left, bottom - top);
    glBindTexture(GL_TEXTURE_2D, cache.TextureFor(run.texture, stats));
    const bool coverage = run.texture && run.texture->format == Texture::Format::Coverage;
    // The uniform is written only when the value changes; coverageBound mirrors the 0 set before
    // the loop.
    if (coverage != coverageBound) {
      glUniform1f(program_.location(Uniform::Coverage), coverage ? 1.f : 0.f);
      coverageBound = coverage;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(run.vertexCount));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  // Depth writes must be back on before the next depth clear, which the mask would otherwise
  // block.
  glDepthMask(GL_TRUE);
  return true;
}

}  // namespace engine::gl
