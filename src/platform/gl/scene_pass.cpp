#include "platform/gl/scene_pass.h"

#include <cstddef>

#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace engine::gl {

namespace {

void SetColor3(GLint location, Color c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

// Points the per-instance inputs of the bound vertex array at one batch's instances.
void PointInstances(uint32_t firstInstance) {
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
  for (int column = 0; column < 4; ++column)
    glVertexAttribPointer(static_cast<GLuint>(Attribute::kModel + column), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(Attribute::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(Attribute::kColorX, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, colorX)));
  glVertexAttribPointer(Attribute::kColorY, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, colorY)));
  glVertexAttribPointer(Attribute::kParams, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, params)));
}

}  // namespace

namespace {
bool DrawnBySceneProgram(int kind) { return static_cast<ShaderKind>(kind) != ShaderKind::Ui; }
}  // namespace

void ScenePass::Init() {
  for (int k = 0; k < kShaderKindCount; ++k)
    if (DrawnBySceneProgram(k)) programs_[static_cast<size_t>(k)].Start(static_cast<ShaderKind>(k));
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVertexArray_);
}

bool ScenePass::ProgramsReady(std::string& error) {
  if (programsReady_) return true;
  for (int k = 0; k < kShaderKindCount; ++k)
    if (DrawnBySceneProgram(k) && !programs_[static_cast<size_t>(k)].Finish(error)) return false;
  programsReady_ = true;
  return true;
}

bool ScenePass::Draw(int width, int height, GpuResourceCache& cache, RenderStats& stats, std::string& error) {
  glViewport(0, 0, width, height);
  // Front faces wind clockwise seen from outside in this left-handed world.
  glFrontFace(GL_CW);
  const SceneLook look = CurrentSceneLook();
  std::vector<Camera*>& cameras = cameras_;
  CamerasInDrawOrder(cameras);
  if (cameras.empty()) {
    glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
  }
  if (!ProgramsReady(error)) return false;
  bool first = true;
  for (Camera* camera : cameras) {
    DrawCamera(ViewOf(*camera), look, first, cache, stats);
    first = false;
    ++stats.cameras;
  }
  return true;
}

void ScenePass::DrawCamera(const CameraView& view, const SceneLook& look, bool first, GpuResourceCache& cache,
                           RenderStats& stats) {
  glDepthMask(GL_TRUE);
  glClearDepthf(1);
  if (first) {
    glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  batcher_.Clear();
  collector_.Collect(view, batcher_);
  batcher_.Build();
  const auto& instances = batcher_.instances();
  // The sky fills what the opaque work left empty, so it is drawn after it: covered
  // pixels fail the depth test instead of being shaded twice.
  bool skyDrawn = !first;
  if (instances.empty()) {
    if (!skyDrawn) DrawSky(view, look, stats);
    return;
  }

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances.size() * sizeof(InstanceData);
  if (instances.size() > instanceCapacity_) {
    instanceCapacity_ = instances.size() + instances.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

  ShaderKind current = ShaderKind::Ui;
  glActiveTexture(GL_TEXTURE0);
  for (const DrawBatch& batch : batcher_.batches()) {
    if (!batch.key.mesh || batch.key.mesh->indices.empty()) continue;
    if (!skyDrawn && batch.key.queue != RenderQueue::Opaque) {
      DrawSky(view, look, stats);
      skyDrawn = true;
      current = ShaderKind::Sky;
    }
    if (batch.key.shader != current) {
      current = batch.key.shader;
      UseProgram(current, view, look);
    }
    ApplyState(batch.key);
    glBindTexture(GL_TEXTURE_2D, cache.TextureFor(batch.key.texture, stats));
    const GpuMesh& mesh = cache.MeshFor(*batch.key.mesh, instanceBuffer_, stats);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstances(batch.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += static_cast<int>(batch.instanceCount);
  }
  if (!skyDrawn) DrawSky(view, look, stats);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePass::DrawSky(const CameraView& view, const SceneLook& look, RenderStats& stats) {
  const Program& sky = programs_[static_cast<size_t>(ShaderKind::Sky)];
  sky.Use();
  const Matrix4x4 inverse = view.viewProjection.Inverse();
  glUniformMatrix4fv(sky.location(Uniform::InverseViewProjection), 1, GL_FALSE, inverse.m);
  glUniform3f(sky.location(Uniform::CameraPosition), view.position.x, view.position.y, view.position.z);
  SetColor3(sky.location(Uniform::SkyTop), look.skyTop);
  SetColor3(sky.location(Uniform::SkyHorizon), look.skyHorizon);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

void ScenePass::UseProgram(ShaderKind kind, const CameraView& view, const SceneLook& look) {
  const Program& program = programs_[static_cast<size_t>(kind)];
  program.Use();
  glUniformMatrix4fv(program.location(Uniform::ViewProjection), 1, GL_FALSE, view.viewProjection.m);
  if (GLint at = program.location(Uniform::CameraPosition); at >= 0)
    glUniform3f(at, view.position.x, view.position.y, view.position.z);
  if (GLint at = program.location(Uniform::LightDirection); at >= 0)
    glUniform3f(at, look.lightDirection.x, look.lightDirection.y, look.lightDirection.z);
  SetColor3(program.location(Uniform::LightColor), look.lightColor);
  SetColor3(program.location(Uniform::Ambient), look.ambient);
  SetColor3(program.location(Uniform::FogColor), look.fog);
  if (GLint at = program.location(Uniform::FogRange); at >= 0) glUniform2f(at, look.fogStart, look.fogEnd);
  if (GLint at = program.location(Uniform::Texture); at >= 0) glUniform1i(at, 0);
}

void ScenePass::ApplyState(const DrawKey& key) {
  if (key.queue == RenderQueue::Overlay)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const bool blended = key.queue != RenderQueue::Opaque;
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(blended ? GL_FALSE : GL_TRUE);
  switch (key.shader) {
    case ShaderKind::Outline:
      // The hull shows only where it sticks out behind the body.
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    case ShaderKind::Toon:
    case ShaderKind::Wall:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    default:
      glDisable(GL_CULL_FACE);
      break;
  }
}

}  // namespace engine::gl
