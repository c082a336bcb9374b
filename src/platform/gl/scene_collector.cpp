#include "platform/gl/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/math/mathf.h"
#include "platform/gl/level_of_detail.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lighting_setup.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_lists.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/font.h"

namespace engine::gl {

namespace {

// Lifts the blob shadow off the ground it lies on so the two never fight over depth.
constexpr float kShadowLift = 0.02f;
constexpr float kShadowOpacity = 0.35f;
const Color kShadowColor{0.05f, 0.07f, 0.15f, kShadowOpacity};
// Outlines of materials that name no colour: a dark blue-grey reads softer than black.
const Color kDefaultOutlineColor{0.08f, 0.09f, 0.16f, 1};
// 3D text is laid out near the pixel size it shows at, within these bounds, so it stays
// crisp up close and cheap far away.
constexpr float kSmallestTextPixels = 16;
constexpr float kLargestTextPixels = 128;
// A text's backing plate reaches this far past its letters (in lines, across and up), a
// little behind them.
constexpr Vector2 kPlateMargin{0.3f, 0.08f};
constexpr float kPlateBehind = 0.01f;
// A scale this small on any axis means the object is shrunk away (popping in or out).
constexpr float kVanishedScaleSquared = 1e-10f;
// Depths closer than this count as this close when sizing a part on screen.
constexpr float kNearestSizingDepth = 0.01f;
// How far from a small body its shadow may fall, along the light (about a human's height
// over the ground).
constexpr float kShadowReach = 1.5f;
// Shadow maps asked for outside these sides are held to them: below, a shadow is a blur;
// above, phones' drivers may refuse the texture.
constexpr int kSmallestShadowMap = 64;
constexpr int kLargestShadowMap = 4096;

void CopyMatrix(const Matrix4x4& from, InstanceData& to) { std::memcpy(to.model, from.m, sizeof(to.model)); }

bool Vanished(const Matrix4x4& m) {
  for (int column = 0; column < 3; ++column) {
    const float* c = &m.m[column * 4];
    if (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] < kVanishedScaleSquared) return true;
  }
  return false;
}

float DepthOf(const CameraView& view, Vector3 point) { return Vector3::Dot(point - view.position, view.forward); }

// The longest axis of model's scale.
float LargestScale(const Matrix4x4& model) {
  float longest = 0;
  for (int column = 0; column < 3; ++column) {
    const float* c = &model.m[column * 4];
    longest = std::max(longest, c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  }
  return std::sqrt(longest);
}

// How many pixels the unit shape under model spans at its depth.
float PixelsSpanned(const CameraView& view, const Matrix4x4& model, float depth) {
  return LargestScale(model) * view.pixelsPerUnit / std::max(depth, kNearestSizingDepth);
}

Color Rgb(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

RenderQueue BlendedQueue(bool drawnOverScene) {
  return drawnOverScene ? RenderQueue::Overlay : RenderQueue::Transparent;
}

RenderQueue QueueFor(ShaderKind shader, float alpha) {
  if (shader == ShaderKind::Unlit || shader == ShaderKind::Particle || shader == ShaderKind::Text)
    return RenderQueue::Transparent;
  return alpha < 1 ? RenderQueue::Transparent : RenderQueue::Opaque;
}

// The body, its outline (when the material asks for one) and, for walls, the face colours.
void AddLitMesh(const CameraView& view, const Mesh* mesh, const MeshSphere& bounds, const Material& material,
                const Matrix4x4& model, Color tint, DrawBatcher& out, const ShadowCasting* casting) {
  if (!mesh || Vanished(model)) return;
  const Vector3 centre = model.MultiplyPoint3x4(bounds.centre);
  const float radius = bounds.radius * LargestScale(model);
  const bool seen = SphereInView(view, centre, radius);
  // Out of view, a body may still cast into it: its shadow lies along the light, about as
  // far from it as it is big, or as a small body stands high.
  const bool castable = casting && SphereInView(*casting->light, centre, radius) &&
                        (seen || SphereInView(view, centre + casting->light->forward * std::max(radius, kShadowReach),
                                              radius + std::max(radius, kShadowReach)));
  if (!seen && !castable) return;
  ShaderKind shader = ShaderKindForMaterial(material.shader());
  // A material carrying face colours is a wall's, whatever shader name its file gave.
  if (shader == ShaderKind::Toon && material.HasProperty(MaterialPropertyIds::kLightPositiveZ)) shader = ShaderKind::Wall;
  InstanceData instance;
  CopyMatrix(model, instance);
  const float depth = DepthOf(view, model.GetPosition());
  const Detail detail = DetailForPixels(PixelsSpanned(view, model, depth));
  const Mesh* original = mesh;
  const Mesh* coarse = AtDetail(mesh, detail);
  // Round shapes only: on a flat face seen edge-on the ink would cover the whole face.
  const bool inkedEdge = detail == Detail::Low && coarse != mesh;
  mesh = coarse;
  if (shader == ShaderKind::Wall) {
    instance.color = material.GetColor(MaterialPropertyIds::kLightPositiveZ) * tint;
    instance.colorX = material.GetColor(MaterialPropertyIds::kLightPositiveX) * tint;
    instance.colorY = material.GetColor(MaterialPropertyIds::kLightPositiveY) * tint;
  } else {
    instance.color = material.color() * tint;
  }
  const RenderQueue queue = QueueFor(shader, instance.color.a);
  // A shadow's soft edge hides a round part's facets: casters take the coarsest mesh.
  if (castable && queue == RenderQueue::Opaque && (shader == ShaderKind::Toon || shader == ShaderKind::Wall))
    casting->casters->Add({AtDetail(original, Detail::Low), ShaderKind::Depth, nullptr, RenderQueue::Opaque}, instance, 0);
  if (!seen) return;
  DrawKey key{mesh, shader, shader == ShaderKind::Unlit ? material.mainTexture().get() : nullptr, queue};
  instance.params = shader == ShaderKind::Unlit ? Vector4{0, 0, 1, 1} : Vector4{0, 0, 0, 0};

  const float outline = material.GetFloat(MaterialPropertyIds::kOutline);
  if (outline <= 0 || queue != RenderQueue::Opaque) {
    out.Add(key, instance, depth);
    return;
  }
  const Color outlineColor = material.HasProperty(MaterialPropertyIds::kOutlineColor)
                                 ? material.GetColor(MaterialPropertyIds::kOutlineColor)
                                 : kDefaultOutlineColor;
  if (inkedEdge && shader == ShaderKind::Toon) {
    instance.colorX = outlineColor;
    instance.params = {0, 1, 0, 0};
    out.Add(key, instance, depth);
    return;
  }
  out.Add(key, instance, depth);
  InstanceData hull = instance;
  hull.color = outlineColor;
  hull.params = {outline, 0, 0, 0};
  out.Add({mesh, ShaderKind::Outline, nullptr, RenderQueue::Opaque}, hull, depth);
}

// Where the shadow lies: figures stand on their object's origin; a plain mesh rests on
// the lowest point of its box.
Vector3 GroundPointOf(const Renderer& renderer, const MeshSphere& bounds) {
  const Vector3 origin = renderer.transform().position();
  const Vector3 boundsMin = bounds.min, boundsMax = bounds.max;
  const Matrix4x4& model = renderer.transform().localToWorldMatrix();
  float lowest = std::numeric_limits<float>::max();
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local{corner & 1 ? boundsMax.x : boundsMin.x, corner & 2 ? boundsMax.y : boundsMin.y,
                        corner & 4 ? boundsMax.z : boundsMin.z};
    lowest = std::min(lowest, model.MultiplyPoint3x4(local).y);
  }
  return {origin.x, lowest, origin.z};
}

// The shadow shrinks with its object across the ground (a human shrinking away takes
// its shadow with it); a flattened object keeps its full shadow.
float GroundScaleOf(const Renderer& renderer) {
  const Vector3 scale = renderer.transform().lossyScale();
  return std::max(std::abs(scale.x), std::abs(scale.z));
}

void AddBlobShadow(const CameraView& view, const Renderer& renderer, Vector3 feet, DrawBatcher& out) {
  static const std::shared_ptr<const Mesh> plane = Mesh::Primitive("plane");
  const float diameter = renderer.blobShadowRadius * 2 * GroundScaleOf(renderer);
  if (diameter <= 0 || !SphereInView(view, feet, diameter)) return;
  InstanceData instance;
  CopyMatrix(Matrix4x4::TRS(feet + Vector3{0, kShadowLift, 0}, Quaternion::Identity(), {diameter, 1, diameter}),
             instance);
  instance.color = kShadowColor;
  out.Add({plane.get(), ShaderKind::Shadow, nullptr, RenderQueue::Shadow}, instance, DepthOf(view, feet));
}

// Renderers without a mesh of their own cast their shadow under their object's origin.
void AddShadowAtOrigin(const CameraView& view, const Renderer& renderer, DrawBatcher& out) {
  if (renderer.blobShadow) AddBlobShadow(view, renderer, renderer.transform().position(), out);
}

void AddSprite(const CameraView& view, const SpriteRenderer& sprite, DrawBatcher& out) {
  static const std::shared_ptr<const Mesh> quad = Mesh::Primitive("quad");
  const Matrix4x4 model = sprite.transform().localToWorldMatrix() *
                          Matrix4x4::Scale({sprite.size.x * (sprite.flipX ? -1.f : 1.f), sprite.size.y, 1});
  if (Vanished(model) || !SphereInView(view, model.GetPosition(), LargestScale(model))) return;
  InstanceData instance;
  CopyMatrix(model, instance);
  instance.color = sprite.color * sprite.drawnMaterial()->color();
  instance.params = {0, 0, 1, 1};
  out.Add({quad.get(), ShaderKind::Unlit, sprite.sprite.asset.get(), BlendedQueue(sprite.drawnOverScene)}, instance,
          DepthOf(view, model.GetPosition()));
}

void AddText(const CameraView& view, const TextMesh& text, Font::Layout& layout, DrawBatcher& out) {
  static const std::shared_ptr<const Mesh> quad = Mesh::Primitive("quad");
  if (text.text.empty() || text.fontSize <= 0) return;
  Font* font = Font::Default(text.bold);
  if (!font) return;
  const Matrix4x4& placed = text.transform().localToWorldMatrix();
  if (Vanished(placed)) return;
  // Turned to the camera, the text keeps its place and size but reads the right way round.
  const float size = LargestScale(placed);
  const Matrix4x4 object =
      text.facesCamera ? Matrix4x4::TRS(placed.GetPosition(), view.rotation, {size, size, size}) : placed;
  const float depth = DepthOf(view, object.GetPosition());
  const float onScreen = text.fontSize * LargestScale(object) * view.pixelsPerUnit / std::max(depth, kNearestSizingDepth);
  const float layoutPixels = std::clamp(onScreen, kSmallestTextPixels, kLargestTextPixels);
  font->LayOutInto(layout, text.text, layoutPixels, UiRect{}, TextAnchor::MiddleCenter, false);
  if (!layout.atlas || layout.glyphs.empty()) return;
  const size_t lines = static_cast<size_t>(std::count(text.text.begin(), text.text.end(), '\n')) + 1;
  const float lineHeight = layout.height / static_cast<float>(lines);
  if (lineHeight <= 0) return;
  const float scale = text.fontSize / lineHeight;
  const float extent = std::max(layout.width, layout.height) * scale * LargestScale(object);
  if (!SphereInView(view, object.GetPosition(), extent)) return;
  const Color color = text.color * text.drawnMaterial()->color();
  const RenderQueue queue = BlendedQueue(text.drawnOverScene);
  if (text.plateColor.a > 0) {
    static const std::shared_ptr<const Mesh> plate = Mesh::Primitive("quad");
    const Vector3 plateSize{layout.width * scale + 2 * kPlateMargin.x * text.fontSize,
                            layout.height * scale + 2 * kPlateMargin.y * text.fontSize, 1};
    // The block is laid out centred on the object.
    const Vector3 plateCentre{0, 0, kPlateBehind * text.fontSize};
    InstanceData instance;
    CopyMatrix(object * Matrix4x4::TRS(plateCentre, Quaternion::Identity(), plateSize), instance);
    instance.color = text.plateColor;
    instance.params = {0, 0, 1, 1};
    // Sorted just behind its letters, so it is painted first.
    out.Add({plate.get(), ShaderKind::Unlit, nullptr, queue}, instance, depth + kPlateBehind * text.fontSize);
  }
  for (const GlyphQuad& glyph : layout.glyphs) {
    // Layout pixels run y down; the text's plane runs y up.
    const Vector3 centre{(glyph.rect.x + glyph.rect.width / 2) * scale, -(glyph.rect.y + glyph.rect.height / 2) * scale, 0};
    InstanceData instance;
    CopyMatrix(object * Matrix4x4::TRS(centre, Quaternion::Identity(), {glyph.rect.width * scale, glyph.rect.height * scale, 1}),
               instance);
    instance.color = color;
    instance.colorX = text.outlineColor;
    instance.params = {glyph.uv.x, glyph.uv.y, glyph.uv.xMax(), glyph.uv.yMax()};
    out.Add({quad.get(), ShaderKind::Text, layout.atlas, queue}, instance, depth);
  }
}

void AddParticles(const CameraView& view, const ParticleSystem& system, DrawBatcher& out) {
  static const std::shared_ptr<const Mesh> quad = Mesh::Primitive("quad");
  const Color tint = system.drawnMaterial()->color();
  for (const auto& particle : system.particles()) {
    const float size = system.SizeAt(particle);
    if (size <= 0 || !SphereInView(view, particle.position, size)) continue;
    InstanceData instance;
    // Facing the camera: the quad's front looks back along the camera's forward axis.
    CopyMatrix(Matrix4x4::TRS(particle.position, view.rotation, {size, size, size}), instance);
    instance.color = system.ColorAt(particle) * tint;
    out.Add({quad.get(), ShaderKind::Particle, nullptr, RenderQueue::Transparent}, instance,
            DepthOf(view, particle.position));
  }
}

}  // namespace

SceneLook CurrentSceneLook() {
  SceneLook look;
  if (const LightingSetup* setup = LightingSetup::Active()) {
    look.skyTop = setup->skyTopColor;
    look.skyHorizon = setup->skyHorizonColor;
    look.ambient = setup->ambientColor;
    look.ambientFromBelow = std::clamp(setup->ambientFromBelow, 0.f, 1.f);
    look.fog = setup->fogColor;
    look.fogStart = setup->fogStart;
    look.fogEnd = setup->fogEnd;
  }
  if (const Light* light = Light::main()) {
    look.lightDirection = light->transform().forward().normalized();
    look.lightColor = Rgb(light->color * light->intensity, 1);
    look.shadowStrength = std::clamp(light->shadowStrength, 0.f, 1.f);
    look.shadowSoftness = std::max(light->shadowSoftness, 0.f);
    look.shadowResolution = std::clamp(light->shadowResolution, kSmallestShadowMap, kLargestShadowMap);
    look.shadowDistance = std::max(light->shadowDistance, 0.f);
    if (look.shadowDistance <= 0) look.shadowStrength = 0;
  } else {
    look.lightDirection = look.lightDirection.normalized();
  }
  return look;
}

CameraView ViewOf(const Camera& camera) {
  CameraView view;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.position = camera.transform().position();
  view.rotation = camera.transform().rotation();
  view.forward = camera.transform().forward();
  view.pixelsPerUnit = static_cast<float>(Screen::height()) / (2 * std::tan(camera.fieldOfView * 0.5f * Mathf::kDeg2Rad));
  view.frustum = FrustumPlanes(view.viewProjection);
  return view;
}

std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& m) {
  // Planes straight from the clip matrix's rows: w + x, w - x, w + y, w - y, w + z, w - z.
  std::array<Vector4, 6> planes{};
  const Vector4 w = m.GetRow(3);
  for (int axis = 0; axis < 3; ++axis) {
    const Vector4 row = m.GetRow(axis);
    planes[static_cast<size_t>(axis * 2)] = {w.x + row.x, w.y + row.y, w.z + row.z, w.w + row.w};
    planes[static_cast<size_t>(axis * 2 + 1)] = {w.x - row.x, w.y - row.y, w.z - row.z, w.w - row.w};
  }
  for (Vector4& plane : planes) {
    const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
    if (length > 0) plane = {plane.x / length, plane.y / length, plane.z / length, plane.w / length};
  }
  return planes;
}

bool SphereInView(const CameraView& view, Vector3 centre, float radius) {
  for (const Vector4& plane : view.frustum)
    if (plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w < -radius) return false;
  return true;
}

void CamerasInDrawOrder(std::vector<Camera*>& cameras) {
  cameras.clear();
  Camera* main = Camera::main();
  if (main) cameras.push_back(main);
  const size_t others = cameras.size();
  for (Camera* camera : RenderLists::Get().cameras().items())
    if (camera != main) cameras.push_back(camera);
  std::sort(cameras.begin() + static_cast<std::ptrdiff_t>(others), cameras.end(),
            [](const Camera* a, const Camera* b) { return a->creationSequence() < b->creationSequence(); });
}

const std::vector<std::shared_ptr<const Mesh>>& SceneCollector::PartMeshes(const std::shared_ptr<const Rig>& rig) {
  CachedParts& cached = partMeshes_[rig.get()];
  if (cached.rig.lock() != rig || cached.meshes.size() != rig->parts.size()) {
    cached.rig = rig;
    cached.meshes.clear();
    for (const RigPart& part : rig->parts) cached.meshes.push_back(Mesh::Primitive(part.mesh));
  }
  return cached.meshes;
}

const MeshSphere& SceneCollector::BoundsOf(const std::shared_ptr<const Mesh>& mesh) {
  CachedBounds& cached = bounds_[mesh.get()];
  if (cached.mesh.lock() != mesh || cached.version != mesh->version || cached.vertexCount != mesh->vertices.size()) {
    const Vector3 min = mesh->boundsMin(), max = mesh->boundsMax();
    cached = {mesh, mesh->version, mesh->vertices.size(), {min, max, (min + max) * 0.5f, (max - min).magnitude() * 0.5f}};
  }
  return cached.bounds;
}

void SceneCollector::Prune() {
  if (bounds_.size() + partMeshes_.size() < pruneAt_) return;
  std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
  std::erase_if(partMeshes_, [](const auto& entry) { return entry.second.rig.expired(); });
  pruneAt_ = std::max(kFirstPruneSize, 2 * (bounds_.size() + partMeshes_.size()));
}

void SceneCollector::Collect(const CameraView& view, DrawBatcher& out, const ShadowCasting* casting) {
  const RenderLists& lists = RenderLists::Get();
  // A body whose real shadow is drawn has no blob shadow as well; the others keep theirs.
  const auto keepsBlob = [casting](const Renderer& renderer) { return !casting || !renderer.castsShadows; };
  for (Renderer* renderer : lists.renderers(RendererKind::Mesh)) {
    auto& meshRenderer = static_cast<MeshRenderer&>(*renderer);
    const std::shared_ptr<const Mesh>& mesh = meshRenderer.mesh.asset;
    if (!mesh) continue;
    const MeshSphere& bounds = BoundsOf(mesh);
    AddLitMesh(view, mesh.get(), bounds, *meshRenderer.drawnMaterial(), meshRenderer.transform().localToWorldMatrix(),
               Color::white(), out, meshRenderer.castsShadows ? casting : nullptr);
    if (meshRenderer.blobShadow && keepsBlob(meshRenderer)) AddBlobShadow(view, meshRenderer, GroundPointOf(meshRenderer, bounds), out);
  }
  for (Renderer* renderer : lists.renderers(RendererKind::SkinnedMesh)) {
    auto& skinned = static_cast<SkinnedMeshRenderer&>(*renderer);
    const std::shared_ptr<const Rig>& rig = skinned.model.asset;
    if (!rig) continue;
    if (keepsBlob(skinned)) AddShadowAtOrigin(view, skinned, out);
    const auto& meshes = PartMeshes(rig);
    skinned.ComputePartMatrices(partMatrices_, boneMatrices_);
    const Material& material = *skinned.drawnMaterial();
    const ShadowCasting* partsCasting = skinned.castsShadows ? casting : nullptr;
    for (size_t i = 0; i < partMatrices_.size() && i < meshes.size(); ++i) {
      const float shade = rig->parts[i].shade;
      if (!meshes[i]) continue;
      AddLitMesh(view, meshes[i].get(), BoundsOf(meshes[i]), material, partMatrices_[i], {shade, shade, shade, 1}, out,
                 rig->parts[i].castsShadow ? partsCasting : nullptr);
    }
  }
  for (Renderer* renderer : lists.renderers(RendererKind::Sprite)) {
    AddSprite(view, static_cast<SpriteRenderer&>(*renderer), out);
    AddShadowAtOrigin(view, *renderer, out);
  }
  for (Renderer* renderer : lists.renderers(RendererKind::Text)) {
    AddText(view, static_cast<TextMesh&>(*renderer), textLayout_, out);
    AddShadowAtOrigin(view, *renderer, out);
  }
  for (Renderer* renderer : lists.renderers(RendererKind::Particles)) {
    AddParticles(view, static_cast<ParticleSystem&>(*renderer), out);
    AddShadowAtOrigin(view, *renderer, out);
  }
  for (Renderer* renderer : lists.renderers(RendererKind::Other)) AddShadowAtOrigin(view, *renderer, out);
  Prune();
}

}  // namespace engine::gl
