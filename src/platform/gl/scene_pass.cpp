/*
 * Draws one frame of the scene with OpenGL ES: Draw walks the cameras, and DrawCamera gathers each
 * one's renderers into batches, uploads their instances together and issues one instanced draw per
 * batch. Init has to run first, since it creates the buffers and starts the programs. A depth pass
 * from the light may run ahead of the first camera's colour pass, and its result reaches the lit
 * programs through shadowParams_ and lightViewProjection_. GL state outlives each call, so every
 * step here depends on what the one before it left set.
 */
#include "platform/gl/scene_pass.h"

#include <cstddef>

#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace engine::gl {

namespace {

void SetColor3(GLint location, Color c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

// Draws one batch's instances of `mesh` from `instanceBuffer`: the mesh's vertex array with
// its per-instance inputs pointed at the batch.
void DrawInstances(const GpuMesh& mesh, GLuint instanceBuffer, const DrawBatch& batch) {
  // Bound first because the attribute pointers set below are stored in the bound vertex array.
  // Enabling the inputs and their per-instance divisors does not happen here, so the array must
  // already hold both.
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // The batch's start goes into the pointers as a byte offset, because the draw call takes no
  // first instance: a batch starting at instance 10 reads from 10 * sizeof(InstanceData).
  const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(InstanceData);
  // A matrix input takes four consecutive slots, one per column; column 2 starts 2 * 4 * 4 = 32
  // bytes into the model.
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
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.instanceCount));
}

// Init and ProgramsReady both ask this, so Finish is not called on a slot that was never started.
bool DrawnBySceneProgram(int kind) { return static_cast<ShaderKind>(kind) != ShaderKind::Ui; }
}  // namespace

void ScenePass::Init() {
  for (int k = 0; k < kShaderKindCount; ++k)
    if (DrawnBySceneProgram(k)) programs_[static_cast<size_t>(k)].Start(static_cast<ShaderKind>(k));
  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &casterBuffer_);
  glGenVertexArrays(1, &emptyVertexArray_);
  shadowMap_.Init();
}

// Success is remembered, so later frames skip the loop. A failure leaves the flag unset, and the
// next frame asks again from the first program.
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
  // Returns before ProgramsReady, so a scene without cameras neither waits for the programs nor
  // reports their errors.
  if (cameras.empty()) {
    glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
  }
  if (!ProgramsReady(error)) return false;
  bool first = true;
  for (Camera* camera : cameras) {
    DrawCamera(ViewOf(*camera), look, first, width, height, cache, stats);
    first = false;
    ++stats.cameras;
  }
  return true;
}

void ScenePass::DrawCamera(const CameraView& view, const SceneLook& look, bool first, int width, int height,
                           GpuResourceCache& cache, RenderStats& stats) {
  // Both batchers are members reused by each camera; without clearing, the previous camera's draws
  // would be added to this one's.
  batcher_.Clear();
  casters_.Clear();
  // Only the first camera's view is shadowed: later ones draw over it (an interface's
  // camera) and keep their blob shadows.
  const bool castsShadows = first && look.shadowStrength > 0 && shadowMap_.Prepare(look.shadowResolution);
  ShadowView shadow;
  ShadowCasting casting;
  if (castsShadows) {
    shadow = FitShadowView(view, look.lightDirection, look.shadowDistance, look.shadowResolution);
    casting = {&shadow.light, &casters_};
  }
  collector_.Collect(view, batcher_, castsShadows ? &casting : nullptr);
  batcher_.Build();
  // Strength 0 tells the shaders to skip the map. Without the reset, a later camera would inherit
  // the first one's shadows.
  shadowParams_ = {0, 0, 0, 0};
  if (castsShadows) {
    casters_.Build();
    DrawShadowMap(shadow, cache, stats);
    ShadowMap::EndDrawing(width, height);
    // Kept in members because UseProgram uploads them later, at each program switch. With a
    // resolution of 2048 and texels 0.02 units wide, the third parameter is about 0.00049 and the
    // fourth 0.03.
    lightViewProjection_ = shadow.light.viewProjection;
    // Moved along its normal by about a texel and a half, a lit face clears its own depth.
    shadowParams_ = {look.shadowStrength, look.shadowSoftness, 1.f / static_cast<float>(look.shadowResolution),
                     1.5f * shadow.texelWorldSize};
  }
  // The shadow map sits on unit 1 for the whole camera. Unit 0 is made active again so the batch
  // textures bound below do not replace it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glActiveTexture(GL_TEXTURE0);

  // glClear obeys the depth mask, which the sky or a blended batch may have left off; the old
  // depth would then survive the clear.
  glDepthMask(GL_TRUE);
  glClearDepthf(1);
  if (first) {
    glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Colour is kept, so this camera draws over the earlier ones, while their depth no longer
    // hides anything.
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const auto& instances = batcher_.instances();
  // The sky fills what the opaque work left empty, so it is drawn after it: covered
  // pixels fail the depth test instead of being shaded twice.
  bool skyDrawn = !first;
  if (instances.empty()) {
    if (!skyDrawn) DrawSky(view, look, stats);
    return;
  }
  Upload(instances, instanceBuffer_, instanceCapacity_);

  // Ui has no program in this pass, so it stands for "none yet": the first batch of another kind
  // differs from it and selects its program.
  ShaderKind current = ShaderKind::Ui;
  glActiveTexture(GL_TEXTURE0);
  for (const DrawBatch& batch : batcher_.batches()) {
    if (!batch.key.mesh || batch.key.mesh->indices.empty()) continue;
    // Relies on opaque batches coming first. The sky must be in place before blended batches mix
    // with what lies behind them.
    if (!skyDrawn && batch.key.queue != RenderQueue::Opaque) {
      DrawSky(view, look, stats);
      skyDrawn = true;
      // DrawSky switched programs. If an unlit opaque batch were followed by an unlit blended one
      // and this still said Unlit, the second would draw with the sky program.
      current = ShaderKind::Sky;
    }
    if (batch.key.shader != current) {
      current = batch.key.shader;
      UseProgram(current, view, look);
    }
    ApplyState(batch.key);
    glBindTexture(GL_TEXTURE_2D, cache.TextureFor(batch.key.texture, stats));
    DrawInstances(cache.MeshFor(*batch.key.mesh, instanceBuffer_, stats), instanceBuffer_, batch);
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += static_cast<int>(batch.instanceCount);
  }
  // Reached with the sky still missing when no blended or overlay batch was drawn.
  if (!skyDrawn) DrawSky(view, look, stats);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePass::Upload(const std::vector<InstanceData>& instances, GLuint buffer, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Grows by half again to avoid reallocating for each small increase: 100 instances reserve 150,
  // and 151 later reserve 226. The capacity passed must belong to the same buffer.
  if (instances.size() > capacity) {
    capacity = instances.size() + instances.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                  instances.data());
}

void ScenePass::DrawShadowMap(const ShadowView& shadow, GpuResourceCache& cache, RenderStats& stats) {
  shadowMap_.BeginDrawing();
  // BeginDrawing has already run, so the caller's EndDrawing is paired with it even when nothing
  // casts.
  if (casters_.instances().empty()) return;
  Upload(casters_.instances(), casterBuffer_, casterCapacity_);
  const Program& depth = programs_[static_cast<size_t>(ShaderKind::Depth)];
  depth.Use();
  glUniformMatrix4fv(depth.location(Uniform::ViewProjection), 1, GL_FALSE, shadow.light.viewProjection.m);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Back faces seen from the light, pushed a little further away: a lit face never
  // finds itself in front of its own depth.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 2);
  for (const DrawBatch& batch : casters_.batches()) {
    if (!batch.key.mesh || batch.key.mesh->indices.empty()) continue;
    DrawInstances(cache.MeshFor(*batch.key.mesh, casterBuffer_, stats), casterBuffer_, batch);
    ++stats.drawCalls;
    ++stats.shadowDrawCalls;
    stats.shadowInstances += static_cast<int>(batch.instanceCount);
  }
  // ApplyState never touches polygon offset, so leaving it on would shift the depth of the colour
  // pass too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void ScenePass::SetShadowUniforms(const Program& program) {
  if (GLint at = program.location(Uniform::Shadow); at >= 0)
    glUniform4f(at, shadowParams_.x, shadowParams_.y, shadowParams_.z, shadowParams_.w);
  if (GLint at = program.location(Uniform::LightViewProjection); at >= 0)
    glUniformMatrix4fv(at, 1, GL_FALSE, lightViewProjection_.m);
  // Matches the unit DrawCamera binds the map to; samplers start out at unit 0, where the batch
  // textures go.
  if (GLint at = program.location(Uniform::ShadowMap); at >= 0) glUniform1i(at, 1);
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
  // The sky lies at depth exactly 1, the cleared value, so GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

// Uniform values stay with their program, so they must be set again for each camera; DrawCamera's
// fresh `current` ensures that. Locations are checked because a program need not use every
// uniform.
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
  if (GLint at = program.location(Uniform::AmbientFromBelow); at >= 0) glUniform1f(at, look.ambientFromBelow);
  SetColor3(program.location(Uniform::FogColor), look.fog);
  if (GLint at = program.location(Uniform::FogRange); at >= 0) glUniform2f(at, look.fogStart, look.fogEnd);
  if (GLint at = program.location(Uniform::Texture); at >= 0) glUniform1i(at, 0);
  SetShadowUniforms(program);
}

// Sets depth, blend and cull state in full for each batch, so nothing has to be restored after
// DrawSky or the shadow pass.
void ScenePass::ApplyState(const DrawKey& key) {
  if (key.queue == RenderQueue::Overlay)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const bool blended = key.queue != RenderQueue::Opaque;
  if (blended) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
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
