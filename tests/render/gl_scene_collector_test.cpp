/*
 * Checks what the collector makes of a scene: which renderers become instances, with what shader,
 * queue, colour, matrix and level of detail. A test puts objects into the world, then Collect
 * clears the batcher, lets the collector walk the scene for the camera's view and builds the
 * batches that the test reads. The casting tests do the same with a second batcher, filled with
 * the bodies that throw real shadows. Further tests cover the order of cameras, the view test for
 * spheres and the look taken from the scene's light and lighting setup. Camera, batcher and
 * collector last for one test, so several Collect calls in a test share one collector.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gl/level_of_detail.h"
#include "platform/gl/scene_collector.h"
#include "platform/gl/shadow_view.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lighting_setup.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/rig.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/transform.h"
#include "platform/ui/font.h"
#include "scene/world_fixture.h"

namespace engine::gl {
namespace {

class SceneCollectorTest : public WorldTest {
 protected:
  // The camera gets no tag, so TheMainCameraDrawsFirst can put a tagged one ahead of it. Looking
  // along +z from z = -10, it sees an object at the origin at depth 10.
  void SetUp() override {
    WorldTest::SetUp();
    GameObject& eye = world().CreateObject("Camera");
    eye.transform().SetPosition({0, 2, -10});
    camera_ = eye.AddComponent<Camera>();
  }

  // Boxes use the one shared mesh, so they can fall into the same batch. The material is shared
  // with the caller until someone asks the renderer for material().
  MeshRenderer& AddBox(Vector3 position, std::shared_ptr<Material> material) {
    GameObject& object = world().CreateObject("Box");
    object.transform().SetPosition(position);
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Primitive("box"));
    renderer->SetSharedMaterial(std::move(material));
    return *renderer;
  }

  static std::shared_ptr<Material> Toon(Color color, float outline = 0) {
    auto material = Material::Create("toon");
    material->SetColor(color);
    material->SetFloat(MaterialProperty::kOutline, outline);
    return material;
  }

  // A two-bone figure: body (a capsule), head (a sphere) and a darker foot (a box).
  static std::shared_ptr<Rig> Figure() {
    // A bone's number is the index of its parent, -1 for the root; a part's first number is the
    // index of its bone. The last number of a part is its shade, which multiplies the material's
    // colour: 0.5 makes the foot half as bright.
    auto rig = std::make_shared<Rig>();
    rig->bones = {{"hips", -1, {0, 1, 0}, Quaternion::Identity()}, {"head", 0, {0, 0.8f, 0}, Quaternion::Identity()}};
    rig->parts = {{0, "capsule", {}, Quaternion::Identity(), Vector3::one(), 1},
                  {1, "sphere", {}, Quaternion::Identity(), Vector3::one(), 1},
                  {0, "box", {0, -1, 0}, Quaternion::Identity(), Vector3::one(), 0.5f}};
    return rig;
  }

  // Clearing first lets a test collect several times without counting the previous round, and
  // Build must come last because batches and instances are read after it.
  void Collect() {
    batcher_.Clear();
    collector_.Collect(ViewOf(*camera_), batcher_);
    batcher_.Build();
  }

  int BatchesOf(ShaderKind shader) const {
    int count = 0;
    for (const auto& batch : batcher_.batches()) count += batch.key.shader == shader ? 1 : 0;
    return count;
  }

  // Expects one batch of this shader with one instance in it. The checks do not stop the test, so
  // at() guards the return: with no batch found and an empty list it throws instead of reading
  // past the end.
  const InstanceData& OnlyInstanceOf(ShaderKind shader) const {
    const DrawBatch* found = nullptr;
    for (const auto& batch : batcher_.batches())
      if (batch.key.shader == shader) found = &batch;
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(found ? found->instanceCount : 0u, 1u);
    return batcher_.instances().at(found ? found->firstInstance : 0);
  }

  Camera* camera_ = nullptr;
  DrawBatcher batcher_;
  SceneCollector collector_;
};

TEST_F(SceneCollectorTest, ACrowdOfJointedFiguresCostsOneBatchPerPartMesh) {
  auto material = Toon({0.2f, 0.4f, 1, 1}, 0.03f);
  auto rig = Figure();
  for (int i = 0; i < 300; ++i) {
    GameObject& human = world().CreateObject("Human");
    // Twenty columns and fifteen rows: x runs from 0 to 19 and z from 0 to 14, so the camera below
    // looks at the middle, (9.5, 0, 7).
    human.transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    auto* renderer = human.AddComponent<SkinnedMeshRenderer>();
    renderer->SetModel(rig);
    renderer->SetSharedMaterial(material);
    renderer->blobShadow = true;
  }
  // High above the crowd, so all of it is in view.
  camera_->transform().SetPosition({9.5f, 45, -20});
  camera_->transform().LookAt(Vector3{9.5f, 0, 7});
  Collect();
  // Three part meshes, each at up to three levels of detail, bodies and outlines.
  EXPECT_LE(BatchesOf(ShaderKind::Toon), 9);
  // Three meshes at three levels give at most 9 batches whatever the number of figures; one batch
  // per figure and part would give 900.
  EXPECT_LE(BatchesOf(ShaderKind::Outline), 9);
  EXPECT_EQ(BatchesOf(ShaderKind::Shadow), 1);
  const auto& batches = batcher_.batches();
  // Comparing the batches pairwise shows that no key was split into two batches, which the upper
  // limits above would let through.
  for (size_t a = 0; a < batches.size(); ++a)
    for (size_t b = a + 1; b < batches.size(); ++b) EXPECT_FALSE(batches[a].key == batches[b].key) << a << " " << b;
  uint32_t bodies = 0;
  for (const auto& batch : batches) bodies += batch.key.shader == ShaderKind::Toon ? batch.instanceCount : 0;
  // Each figure has a capsule, a sphere and a box, so 900 bodies: none may be lost to the view
  // test or drawn twice.
  EXPECT_EQ(bodies, 300u * 3);
}

TEST_F(SceneCollectorTest, PartShadeDarkensTheMaterialColourOfItsPart) {
  GameObject& human = world().CreateObject("Human");
  auto* renderer = human.AddComponent<SkinnedMeshRenderer>();
  renderer->SetModel(Figure());
  renderer->SetSharedMaterial(Toon({0.8f, 0.6f, 0.4f, 1}));
  Collect();
  // Boxes have no coarser versions, so the box batch is the foot's whatever its size.
  const std::shared_ptr<const Mesh> box = Mesh::Primitive("box");
  for (const auto& batch : batcher_.batches()) {
    const Color color = batcher_.instances()[batch.firstInstance].color;
    const float expected = batch.key.mesh == box.get() ? 0.5f : 1.f;
    // The foot's red is 0.8 * 0.5 = 0.4 and its blue 0.4 * 0.5 = 0.2. Alpha is left out of the
    // shading, or a dark part would turn see-through.
    EXPECT_FLOAT_EQ(color.r, 0.8f * expected);
    EXPECT_FLOAT_EQ(color.b, 0.4f * expected);
    EXPECT_FLOAT_EQ(color.a, 1);
  }
}

TEST_F(SceneCollectorTest, AnInstanceMaterialColoursOnlyItsOwnRenderer) {
  auto shared = Toon({1, 1, 1, 1});
  MeshRenderer& first = AddBox({0, 0, 0}, shared);
  AddBox({1, 0, 0}, shared);
  // Asking for material() gives this renderer a copy of its own, so the red does not reach the
  // second box. Colour travels with the instance and not with the key, which is why both boxes
  // still share one batch.
  first.material().SetColor({1, 0, 0, 1});
  Collect();
  ASSERT_EQ(batcher_.batches().size(), 1u);
  EXPECT_EQ(batcher_.instances()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(batcher_.instances()[1].color, (Color{1, 1, 1, 1}));
}

struct HiddenCase {
  std::string name;
  void (*hide)(MeshRenderer&);
};

class SceneCollectorHiddenTest : public SceneCollectorTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(SceneCollectorHiddenTest, HiddenRenderersAddNothing) {
  // Outline and blob shadow are both on, so the empty result also shows that neither is left
  // behind when the body is hidden.
  MeshRenderer& renderer = AddBox({0, 0, 0}, Toon({1, 1, 1, 1}, 0.05f));
  renderer.blobShadow = true;
  GetParam().hide(renderer);
  Collect();
  EXPECT_TRUE(batcher_.batches().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SceneCollectorHiddenTest,
    ::testing::Values(HiddenCase{"RendererSwitchedOff", [](MeshRenderer& r) { r.SetEnabled(false); }},
                      HiddenCase{"ObjectSwitchedOff", [](MeshRenderer& r) { r.gameObject().SetActive(false); }},
                      HiddenCase{"ParentSwitchedOff",
                                 [](MeshRenderer& r) {
                                   // The cases are plain functions without access to the fixture,
                                   // so they reach the world through World::Current(). The
                                   // renderer and its own object stay switched on here; the parent
                                   // alone hides them.
                                   GameObject& parent = World::Current().CreateObject("Parent");
                                   r.transform().SetParent(&parent.transform());
                                   parent.SetActive(false);
                                 }},
                      HiddenCase{"Destroyed",
                                 [](MeshRenderer& r) {
                                   // The tick lets the destruction take effect before the scene is
                                   // collected. The renderer is gone after that, so the test must
                                   // not touch its reference once hide has returned.
                                   World::Current().Destroy(r.gameObject());
                                   World::Current().Tick(1.0 / 60);
                                 }}),
    [](const auto& info) { return info.param.name; });

// Switching renderers off and on in any order leaves each live one drawn exactly once.
TEST_F(SceneCollectorTest, RenderersSwitchedOffAndOnAreDrawnOnceEach) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 4; ++i) boxes.push_back(&AddBox({static_cast<float>(i) - 1.5f, 0, 0}, Toon({1, 1, 1, 1})));
  // Box 0 goes off and on and is then switched on a second time, which must not enter it twice.
  // Box 1 is off by its renderer, box 2 by its object, and box 3 is left alone.
  boxes[0]->SetEnabled(false);
  boxes[2]->gameObject().SetActive(false);
  boxes[0]->SetEnabled(true);
  boxes[1]->SetEnabled(false);
  boxes[0]->SetEnabled(true);
  Collect();
  uint32_t drawn = 0;
  for (const auto& batch : batcher_.batches()) drawn += batch.instanceCount;
  EXPECT_EQ(drawn, 2u) << "boxes 0 and 3 are on";
}

struct ShadowScaleCase {
  const char* name;
  Vector3 scale;
  float diameter;  // 0: no shadow at all
};

class SceneCollectorShadowScaleTest : public SceneCollectorTest,
                                      public ::testing::WithParamInterface<ShadowScaleCase> {};

// A human shrinking away before it is removed lies on the ground for seconds at scale 0:
// its shadow must go with its body.
TEST_P(SceneCollectorShadowScaleTest, TheShadowFollowsTheObjectsSizeAcrossTheGround) {
  GameObject& human = world().CreateObject("Human");
  auto* renderer = human.AddComponent<SkinnedMeshRenderer>();
  renderer->SetModel(Figure());
  renderer->SetSharedMaterial(Toon({1, 1, 1, 1}));
  renderer->blobShadow = true;
  renderer->blobShadowRadius = 0.5f;
  human.transform().SetLocalScale(GetParam().scale);
  Collect();
  // Zero marks a case without a shadow. The test has to leave here, since OnlyInstanceOf would
  // fail when there is no instance to find.
  if (GetParam().diameter == 0) {
    EXPECT_EQ(BatchesOf(ShaderKind::Shadow), 0);
    return;
  }
  const InstanceData& shadow = OnlyInstanceOf(ShaderKind::Shadow);
  // Elements 0 and 10 of the matrix are the widths along x and z: twice the radius times the
  // object's scale, so 2 * 0.5 * 0.5 = 0.5 for HalfShrunk. Height plays no part, hence Flattened
  // keeps its full 1.
  EXPECT_FLOAT_EQ(shadow.model[0], GetParam().diameter);
  EXPECT_FLOAT_EQ(shadow.model[10], GetParam().diameter);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SceneCollectorShadowScaleTest,
                         ::testing::Values(ShadowScaleCase{"Designed", {1, 1, 1}, 1},
                                           ShadowScaleCase{"HalfShrunk", {0.5f, 0.5f, 0.5f}, 0.5f},
                                           ShadowScaleCase{"ShrunkAway", {0, 0, 0}, 0},
                                           ShadowScaleCase{"Flattened", {1, 0.05f, 1}, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneCollectorTest, AnObjectShrunkToNothingIsNotDrawnButKeepsItsShadow) {
  MeshRenderer& renderer = AddBox({0, 0, 0}, Toon({1, 1, 1, 1}));
  // Flat in height but still 1 wide along x and z: the body has nothing to show, while the shadow
  // is sized by the ground axes alone. Compare ShrunkAway, where those are 0 too.
  renderer.transform().SetLocalScale({1, 0, 1});
  renderer.blobShadow = true;
  Collect();
  EXPECT_EQ(BatchesOf(ShaderKind::Toon), 0);
  EXPECT_EQ(BatchesOf(ShaderKind::Shadow), 1);
}

struct OutlineCase {
  std::string name;
  float width;
  float alpha;
  bool outlined;
};

class SceneCollectorOutlineTest : public SceneCollectorTest, public ::testing::WithParamInterface<OutlineCase> {};

// A hull needs a width above zero and an opaque body. Where there is one, its instance carries the
// material's width unchanged in params.x.
TEST_P(SceneCollectorOutlineTest, OutlineWidthComesFromTheMaterial) {
  AddBox({0, 0, 0}, Toon({1, 1, 1, GetParam().alpha}, GetParam().width));
  Collect();
  ASSERT_EQ(BatchesOf(ShaderKind::Outline), GetParam().outlined ? 1 : 0);
  if (GetParam().outlined) {
    EXPECT_FLOAT_EQ(OnlyInstanceOf(ShaderKind::Outline).params.x, GetParam().width);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, SceneCollectorOutlineTest,
                         ::testing::Values(OutlineCase{"Outlined", 0.04f, 1, true},
                                           OutlineCase{"ZeroWidth", 0, 1, false},
                                           OutlineCase{"NegativeWidth", -0.1f, 1, false},
                                           // A fading body would show its hull through itself.
                                           OutlineCase{"SeeThroughBody", 0.04f, 0.5f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneCollectorTest, SeeThroughBodiesGoToTheBlendedQueue) {
  AddBox({0, 0, 0}, Toon({1, 1, 1, 0.5f}));
  Collect();
  ASSERT_EQ(batcher_.batches().size(), 1u);
  // Alpha 0.5 in the colour is enough to move the body out of the opaque queue; the material is
  // still a plain toon one.
  EXPECT_EQ(batcher_.batches()[0].key.queue, RenderQueue::Transparent);
}

TEST_F(SceneCollectorTest, WallFacesTakeTheirAxisColours) {
  auto wall = Material::Create("wall");
  wall->SetColor(MaterialProperty::kLightPositiveX, {1, 0, 0, 1});
  wall->SetColor(MaterialProperty::kLightPositiveY, {0, 1, 0, 1});
  wall->SetColor(MaterialProperty::kLightPositiveZ, {0, 0, 1, 1});
  AddBox({0, 0, 0}, wall);
  Collect();
  const InstanceData& instance = OnlyInstanceOf(ShaderKind::Wall);
  // The three face colours travel in separate fields: x in colorX, y in colorY and z in the
  // ordinary color. A different pure colour per axis makes a mix-up visible.
  EXPECT_EQ(instance.colorX, (Color{1, 0, 0, 1}));
  EXPECT_EQ(instance.colorY, (Color{0, 1, 0, 1}));
  EXPECT_EQ(instance.color, (Color{0, 0, 1, 1}));
}

TEST_F(SceneCollectorTest, BlobShadowLiesUnderAMeshAsWideAsItsRadius) {
  MeshRenderer& renderer = AddBox({3, 1, 5}, Toon({1, 1, 1, 1}));
  renderer.transform().SetLocalScale({1, 3, 1});
  renderer.blobShadow = true;
  renderer.blobShadowRadius = 0.75f;
  Collect();
  const InstanceData& shadow = OnlyInstanceOf(ShaderKind::Shadow);
  EXPECT_FLOAT_EQ(shadow.model[12], 3);
  // The bottom of a unit box three units tall centred at y = 1.
  EXPECT_NEAR(shadow.model[13], -0.5f, 0.05f);
  EXPECT_FLOAT_EQ(shadow.model[14], 5);
  // The width is 2 * 0.75 = 1.5 along both ground axes; the height scale of 3 moves the shadow
  // down but does not widen it.
  EXPECT_FLOAT_EQ(shadow.model[0], 1.5f);
  EXPECT_FLOAT_EQ(shadow.model[10], 1.5f);
}

TEST_F(SceneCollectorTest, BlobShadowLiesAtTheFeetOfAFigure) {
  GameObject& human = world().CreateObject("Human");
  human.transform().SetPosition({2, 4, 1});
  auto* renderer = human.AddComponent<SkinnedMeshRenderer>();
  renderer->SetModel(Figure());
  renderer->SetSharedMaterial(Toon({1, 1, 1, 1}));
  renderer->blobShadow = true;
  Collect();
  const InstanceData& shadow = OnlyInstanceOf(ShaderKind::Shadow);
  EXPECT_FLOAT_EQ(shadow.model[12], 2);
  // A figure's shadow lies at the height of its object's origin, here 4, not at the bottom of its
  // meshes: the foot box is centred on that origin and reaches down to 3.5.
  EXPECT_NEAR(shadow.model[13], 4, 0.05f);
  EXPECT_FLOAT_EQ(shadow.model[14], 1);
}

TEST_F(SceneCollectorTest, EveryLivingParticleIsOneInstance) {
  GameObject& effect = world().CreateObject("Effect");
  auto* particles = effect.AddComponent<ParticleSystem>();
  particles->SetSharedMaterial(Material::Create("particle"));
  // Stopped first, so that the count comes from Emit alone and not from particles the system sends
  // out by itself.
  particles->Stop(true);
  particles->Emit(25);
  Collect();
  ASSERT_EQ(BatchesOf(ShaderKind::Particle), 1);
  EXPECT_EQ(batcher_.instances().size(), 25u);
}

TEST_F(SceneCollectorTest, TheMainCameraDrawsFirst) {
  GameObject& main = world().CreateObject("Main");
  main.SetTag("MainCamera");
  auto* mainCamera = main.AddComponent<Camera>();
  GameObject& off = world().CreateObject("Off");
  off.AddComponent<Camera>()->SetEnabled(false);
  // Room kept from an earlier frame is emptied first.
  std::vector<Camera*> cameras{nullptr, nullptr, nullptr};
  // Three stale entries go in and two cameras come out: the list is replaced, the disabled camera
  // is left out, and the tagged one leads although it was made after the fixture's.
  CamerasInDrawOrder(cameras);
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[0], mainCamera);
  EXPECT_EQ(cameras[1], camera_);
}

TEST_F(SceneCollectorTest, TheSceneLightSetsTheLightDirectionAndColour) {
  // With no light in the scene there must still be a usable direction of length 1.
  EXPECT_NEAR(CurrentSceneLook().lightDirection.magnitude(), 1, 1e-5f);
  GameObject& sun = world().CreateObject("Sun");
  sun.transform().SetEulerAngles({90, 0, 0});
  auto* light = sun.AddComponent<Light>();
  light->color = {1, 0.5f, 0.25f, 1};
  light->intensity = 2;
  const SceneLook look = CurrentSceneLook();
  // Turned 90 degrees about x, the light's forward axis points straight down. The colour is
  // multiplied by the intensity, so red is 1 * 2 = 2 and blue 0.25 * 2 = 0.5, and values above 1
  // are not cut off.
  EXPECT_NEAR(look.lightDirection.y, -1, 1e-5f);
  EXPECT_FLOAT_EQ(look.lightColor.r, 2);
  EXPECT_FLOAT_EQ(look.lightColor.b, 0.5f);
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

// The two figures stand 10 and 410 in front of the camera. Comparing pointers works because
// AtDetail hands out the same coarse mesh here as it does to the collector. Each figure has one
// head, so one full sphere and one low one are expected.
TEST_F(SceneCollectorTest, FiguresFarAwayDrawWithCoarserMeshes) {
  auto rig = Figure();
  auto material = Toon({1, 1, 1, 1});
  for (float z : {0.f, 400.f}) {
    GameObject& human = world().CreateObject("Human");
    human.transform().SetPosition({0, 0, z});
    auto* renderer = human.AddComponent<SkinnedMeshRenderer>();
    renderer->SetModel(rig);
    renderer->SetSharedMaterial(material);
  }
  Collect();
  const Mesh* sphere = Mesh::Primitive("sphere").get();
  const Mesh* farSphere = AtDetail(sphere, Detail::Low);
  int near = 0, far = 0;
  for (const auto& batch : batcher_.batches()) {
    near += batch.key.mesh == sphere ? static_cast<int>(batch.instanceCount) : 0;
    far += batch.key.mesh == farSphere ? static_cast<int>(batch.instanceCount) : 0;
  }
  EXPECT_EQ(near, 1);
  EXPECT_EQ(far, 1);
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

struct ViewCase {
  std::string name;
  Vector3 centre;
  float radius;
  bool visible;
};

class SphereInViewTest : public SceneCollectorTest, public ::testing::WithParamInterface<ViewCase> {};

// The camera stands at (0, 2, -10) looking along +z with a 60 degree vertical view.
TEST_P(SphereInViewTest, OnlySpheresWhollyOutsideTheViewAreDropped) {
  EXPECT_EQ(SphereInView(ViewOf(*camera_), GetParam().centre, GetParam().radius), GetParam().visible);
}

// At z = 0 the depth is 10 and the view reaches 10 * tan(30) = 5.77 up and down, so a centre 48
// above is far out. The sphere at z = -11 has its centre 1 behind the camera but reaches 1 in
// front with its radius of 2, so it has to be kept.
INSTANTIATE_TEST_SUITE_P(Places, SphereInViewTest,
                         ::testing::Values(ViewCase{"Ahead", {0, 2, 0}, 0.5f, true},
                                           ViewCase{"Behind", {0, 2, -20}, 0.5f, false},
                                           ViewCase{"BehindButLargeEnoughToReach", {0, 2, -11}, 2, true},
                                           ViewCase{"FarLeft", {-100, 2, 0}, 1, false},
                                           ViewCase{"JustLeftWithAnEdgeInside", {-3.8f, 2, 0}, 1, true},
                                           ViewCase{"HighAbove", {0, 50, 0}, 1, false},
                                           ViewCase{"PastTheFarPlane", {0, 2, 2000}, 1, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneCollectorTest, ObjectsOutOfViewAreNotDrawn) {
  // The box stands 20 behind the camera. Its body, hull and blob shadow must all be left out,
  // which leaves the single red instance.
  MeshRenderer& behind = AddBox({0, 2, -30}, Toon({1, 1, 1, 1}, 0.05f));
  behind.blobShadow = true;
  AddBox({0, 0, 0}, Toon({1, 0, 0, 1}));
  Collect();
  ASSERT_EQ(batcher_.instances().size(), 1u);
  EXPECT_EQ(batcher_.instances()[0].color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

TEST_F(SceneCollectorTest, AMaterialWithFaceColoursDrawsAsAWallWhateverItsShaderName) {
  auto material = Toon({1, 1, 1, 1});
  // One face colour is enough: the material was made as toon, yet the property decides the shader.
  material->SetColor(MaterialProperty::kLightPositiveZ, {0, 0, 1, 1});
  AddBox({0, 0, 0}, material);
  Collect();
  EXPECT_EQ(BatchesOf(ShaderKind::Wall), 1);
  EXPECT_EQ(BatchesOf(ShaderKind::Toon), 0);
}

TEST_F(SceneCollectorTest, TextIsOneInstancePerVisibleGlyphOnItsObjectsPlane) {
  if (!Font::Default(false)) GTEST_SKIP() << "no font to lay text out with";
  GameObject& label = world().CreateObject("Label");
  label.transform().SetPosition({0, 2, 0});
  auto* text = label.AddComponent<TextMesh>();
  text->SetText("x3 GO");
  text->SetColor({1, 1, 0, 1});
  text->fontSize = 0.5f;
  Collect();
  ASSERT_EQ(BatchesOf(ShaderKind::Text), 1);
  const auto& glyphs = batcher_.instances();
  // Five characters, but the space has nothing to draw.
  EXPECT_EQ(glyphs.size(), 4u);
  float left = 1e9f, right = -1e9f;
  for (const InstanceData& glyph : glyphs) {
    EXPECT_EQ(glyph.color, (Color{1, 1, 0, 1}));
    EXPECT_FLOAT_EQ(glyph.model[14], 0);
    EXPECT_NEAR(glyph.model[13], 2, 0.5f);
    left = std::min(left, glyph.model[12]);
    right = std::max(right, glyph.model[12]);
    EXPECT_LT(glyph.params.x, glyph.params.z);
  }
  // Centred on the object.
  EXPECT_NEAR(left + right, 0, 0.3f);
}

// The direction a drawn quad's front looks along (its local -z), from its model matrix.
Vector3 FacingOf(const InstanceData& instance) {
  // Elements 8 to 10 are the matrix column of the local z axis. Normalising takes the glyph's size
  // out, so the result can be compared by dot product.
  return Vector3{-instance.model[8], -instance.model[9], -instance.model[10]}.normalized();
}

TEST_F(SceneCollectorTest, TextTurnedToTheCameraReadsTheRightWayRoundFromBehind) {
  if (!Font::Default(false)) GTEST_SKIP() << "no font to lay text out with";
  // The camera looks back along -z at a label made to be read from the near side.
  camera_->transform().SetPosition({0, 2, 10});
  camera_->transform().SetEulerAngles({0, 180, 0});
  GameObject& label = world().CreateObject("Label");
  label.transform().SetPosition({0, 2, 0});
  auto* text = label.AddComponent<TextMesh>();
  text->SetText("+3");
  for (bool faces : {false, true}) {
    text->facesCamera = faces;
    Collect();
    ASSERT_FALSE(batcher_.instances().empty());
    const InstanceData& first = batcher_.instances().front();
    const Vector3 toCamera = (camera_->transform().position() - label.transform().position()).normalized();
    // Unturned, its front looks away from this camera: it would read mirrored.
    EXPECT_EQ(Vector3::Dot(FacingOf(first), toCamera) > 0.99f, faces) << faces;
  }
}

TEST_F(SceneCollectorTest, APlateGoesBehindTheLettersAndOnTopOfTheSceneWhenAsked) {
  if (!Font::Default(false)) GTEST_SKIP() << "no font to lay text out with";
  GameObject& label = world().CreateObject("Label");
  label.transform().SetPosition({0, 2, 0});
  auto* text = label.AddComponent<TextMesh>();
  text->SetText("12");
  text->plateColor = {0.1f, 0.2f, 0.8f, 0.9f};
  for (bool over : {false, true}) {
    text->drawnOverScene = over;
    // The box stands between the camera and the label. It is added again in the second round,
    // which does no harm because the checks look at the plate, the letters and the last batch.
    AddBox({0, 2, -5}, Toon({1, 1, 1, 1}));
    Collect();
    ASSERT_EQ(BatchesOf(ShaderKind::Unlit), 1);
    const InstanceData& plate = OnlyInstanceOf(ShaderKind::Unlit);
    EXPECT_EQ(plate.color, text->plateColor);
    // Started the wrong way round, so that the first letter sets both ends.
    float lettersLeft = 1e9f, lettersRight = -1e9f;
    bool plateSeen = false;
    for (const DrawBatch& batch : batcher_.batches()) {
      // Batches are listed in the order they are drawn, so a plate met earlier in this loop is
      // painted earlier.
      if (batch.key.shader == ShaderKind::Unlit) plateSeen = true;
      if (batch.key.shader == ShaderKind::Text) {
        EXPECT_TRUE(plateSeen) << "the plate is painted before its letters";
        EXPECT_EQ(batch.key.queue, over ? RenderQueue::Overlay : RenderQueue::Transparent);
        for (uint32_t i = 0; i < batch.instanceCount; ++i) {
          const InstanceData& glyph = batcher_.instances()[batch.firstInstance + i];
          // Element 12 is the centre and element 0 the width, so half the width to either side
          // gives the edges. The plate below is measured in the same way.
          lettersLeft = std::min(lettersLeft, glyph.model[12] - glyph.model[0] / 2);
          lettersRight = std::max(lettersRight, glyph.model[12] + glyph.model[0] / 2);
        }
      }
    }
    EXPECT_LT(plate.model[12] - plate.model[0] / 2, lettersLeft) << "the plate reaches past the letters";
    EXPECT_GT(plate.model[12] + plate.model[0] / 2, lettersRight);
    EXPECT_EQ(batcher_.batches().back().key.queue, over ? RenderQueue::Overlay : RenderQueue::Transparent)
        << "drawn over the scene means drawn last";
  }
}

TEST_F(SceneCollectorTest, ASpriteDrawnOverTheSceneGoesToTheOverlayQueue) {
  GameObject& ring = world().CreateObject("Ring");
  ring.transform().SetPosition({0, 2, 0});
  // No material and no picture are set: a bare sprite is still drawn, and the flag alone picks its
  // queue.
  auto* sprite = ring.AddComponent<SpriteRenderer>();
  for (bool over : {false, true}) {
    sprite->drawnOverScene = over;
    Collect();
    ASSERT_EQ(batcher_.batches().size(), 1u);
    EXPECT_EQ(batcher_.batches().front().key.queue, over ? RenderQueue::Overlay : RenderQueue::Transparent);
  }
}

TEST_F(SceneCollectorTest, EmptyOrSwitchedOffTextAddsNothing) {
  GameObject& label = world().CreateObject("Label");
  auto* text = label.AddComponent<TextMesh>();
  // The text has not been set yet, so this covers the empty label; the second Collect covers one
  // with letters whose component is off.
  Collect();
  EXPECT_TRUE(batcher_.batches().empty());
  text->SetText("hidden");
  text->SetEnabled(false);
  Collect();
  EXPECT_TRUE(batcher_.batches().empty());
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

TEST_F(SceneCollectorTest, SmallRoundPartsInkTheirEdgeInsteadOfDrawingAHull) {
  for (float z : {0.f, 400.f}) {
    GameObject& ball = world().CreateObject("Ball");
    ball.transform().SetPosition({0, 2, z});
    auto* renderer = ball.AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Primitive("sphere"));
    renderer->SetSharedMaterial(Toon({1, 1, 1, 1}, 0.05f));
  }
  AddBox({0, 2, 400}, Toon({1, 1, 1, 1}, 0.05f));
  Collect();
  // The near ball and the far box keep their hulls; the far ball inks its edge.
  EXPECT_EQ(BatchesOf(ShaderKind::Outline), 2);
  const Mesh* farBall = AtDetail(Mesh::Primitive("sphere").get(), Detail::Low);
  for (const auto& batch : batcher_.batches()) {
    if (batch.key.shader != ShaderKind::Toon) continue;
    const InstanceData& body = batcher_.instances()[batch.firstInstance];
    // In a toon body's params.y, 1 asks for the inked edge and 0 leaves it out. The first instance
    // speaks for its batch, as each of these batches holds one body.
    EXPECT_FLOAT_EQ(body.params.y, batch.key.mesh == farBall ? 1.f : 0.f);
  }
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

TEST_F(SceneCollectorTest, AMeshMadeWhereAFreedOneWasIsSizedAfresh) {
  // The same collector sees a small mesh, then a big one that may reuse its memory.
  GameObject& object = world().CreateObject("Shape");
  object.transform().SetPosition({0, 5, 0});
  auto* renderer = object.AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(Toon({1, 1, 1, 1}));
  renderer->blobShadow = true;
  renderer->SetMesh(Mesh::Box({1, 1, 1}));
  Collect();
  // Dropping the small mesh before the big one is made lets its memory be handed out again. A size
  // remembered by address alone would then belong to the wrong mesh.
  renderer->SetMesh(nullptr);
  renderer->SetMesh(Mesh::Box({1, 8, 1}));
  Collect();
  // The bottom of a box 8 tall centred at y = 5 is 5 - 4 = 1; the size of the first box would put
  // the shadow at 4.5.
  EXPECT_NEAR(OnlyInstanceOf(ShaderKind::Shadow).model[13], 1, 0.05f);
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

TEST_F(SceneCollectorTest, APictureTakesItsOwnColourTimesItsMaterialInstance) {
  GameObject& card = world().CreateObject("Card");
  auto* sprite = card.AddComponent<SpriteRenderer>();
  sprite->SetSharedMaterial(Material::Create("sprite"));
  sprite->color = {1, 1, 1, 0.5f};
  sprite->material().SetColor({1, 0, 0, 1});
  sprite->size = {2, 1};
  Collect();
  const InstanceData& picture = OnlyInstanceOf(ShaderKind::Unlit);
  // The sprite's own (1, 1, 1, 0.5) times the material's (1, 0, 0, 1), channel by channel: the
  // tint comes from one and the fading from the other.
  EXPECT_EQ(picture.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(picture.model[0], 2);
  EXPECT_EQ(batcher_.batches()[0].key.queue, RenderQueue::Transparent);
}

}  // namespace
}  // namespace engine::gl

namespace engine::gl {
namespace {

// The camera looks along +z from (0, 2, -10); the light falls straight down.
class SceneCollectorCastingTest : public SceneCollectorTest {
 protected:
  // Does the work of Collect with shadows switched on: bodies go to batcher_ and casters to
  // casters_, and both have to be cleared before and built after. ShadowCasting holds pointers, so
  // the light's view is kept in a member. It is fitted to the camera's view with a reach of 30.
  void CollectCasting() {
    batcher_.Clear();
    casters_.Clear();
    const CameraView view = ViewOf(*camera_);
    light_ = FitShadowView(view, {0, -1, 0}, 30, 256).light;
    const ShadowCasting casting{&light_, &casters_};
    collector_.Collect(view, batcher_, &casting);
    batcher_.Build();
    casters_.Build();
  }
  size_t Casters() const { return casters_.instances().size(); }

  DrawBatcher casters_;
  CameraView light_;
};

struct CasterCase {
  const char* name;
  Vector3 position;
  size_t casters;
  size_t drawn;  // bodies drawn by the camera
};

class SceneCollectorCasterPlaceTest : public SceneCollectorCastingTest,
                                      public ::testing::WithParamInterface<CasterCase> {};

// Casting and drawing are decided apart, so each case gives both counts: a body may cast without
// being drawn and be drawn without casting.
TEST_P(SceneCollectorCasterPlaceTest, BodiesCastWhenTheyOrTheirShadowMayBeInView) {
  AddBox(GetParam().position, Toon({1, 1, 1, 1}));
  CollectCasting();
  EXPECT_EQ(Casters(), GetParam().casters);
  EXPECT_EQ(batcher_.instances().size(), GetParam().drawn);
  for (const DrawBatch& batch : casters_.batches()) EXPECT_EQ(batch.key.shader, ShaderKind::Depth);
}

// JustAboveTheView stands at depth 18, where the view ends at about 2 + 18 * tan(30) = 12.4, while
// the box starts at 13.5. It is not drawn, but with light from straight above its shadow falls
// into view. BeyondTheShadowsReach is 70 from the camera, past the reach of 30, so it is drawn but
// casts nothing.
INSTANTIATE_TEST_SUITE_P(Places, SceneCollectorCasterPlaceTest,
                         ::testing::Values(CasterCase{"InView", {0, 0, 5}, 1, 1},
                                           // Over the top of the view: its shadow falls into it.
                                           CasterCase{"JustAboveTheView", {0, 14, 8}, 1, 0},
                                           CasterCase{"FarToTheSide", {80, 0, 5}, 0, 0},
                                           CasterCase{"BeyondTheShadowsReach", {0, 0, 60}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneCollectorCastingTest, RealShadowsTakeThePlaceOfBlobShadowsOfTheBodiesThatCast) {
  MeshRenderer& casting = AddBox({0, 0, 5}, Toon({1, 1, 1, 1}));
  casting.blobShadow = true;
  MeshRenderer& notCasting = AddBox({2, 0, 5}, Toon({1, 1, 1, 1}));
  notCasting.blobShadow = true;
  notCasting.castsShadows = false;
  // Without casting there are two bodies and two blobs, so the drop to three below comes from the
  // real shadow alone.
  Collect();
  EXPECT_EQ(batcher_.instances().size(), 4u);
  CollectCasting();
  // Two bodies and one blob, under the box that casts nothing.
  EXPECT_EQ(batcher_.instances().size(), 3u);
  // Element 12 is the x position: the blob left over belongs to the box at x = 2, which does not
  // cast.
  EXPECT_FLOAT_EQ(OnlyInstanceOf(ShaderKind::Shadow).model[12], 2);
  EXPECT_EQ(Casters(), 1u);
}

TEST_F(SceneCollectorCastingTest, OnlyOpaqueLitBodiesThatAskToCastDo) {
  // Of the five boxes the first three stay out: see-through, unlit, and told not to cast.
  AddBox({-1, 0, 5}, Toon({1, 1, 1, 0.5f}));
  AddBox({0, 0, 5}, Material::Create("unlit"));
  AddBox({1, 0, 5}, Toon({1, 1, 1, 1})).castsShadows = false;
  auto wall = Toon({1, 1, 1, 1});
  wall->SetColor(MaterialProperty::kLightPositiveZ, {0, 0, 1, 1});
  AddBox({2, 0, 5}, wall);
  AddBox({3, 0, 5}, Toon({1, 1, 1, 1}, 0.05f));
  CollectCasting();
  // The wall and the outlined body, without its hull.
  EXPECT_EQ(Casters(), 2u);
}

TEST_F(SceneCollectorCastingTest, FigurePartsCastUnlessTheirRigLeavesItToOthers) {
  auto rig = Figure();
  // Part 1 is the head. Leaving it out takes the casters from three to two, while the drawn bodies
  // stay at three.
  rig->parts[1].castsShadow = false;
  GameObject& human = world().CreateObject("Human");
  human.transform().SetPosition({0, 0, 5});
  auto* renderer = human.AddComponent<SkinnedMeshRenderer>();
  renderer->SetModel(rig);
  renderer->SetSharedMaterial(Toon({1, 1, 1, 1}));
  CollectCasting();
  EXPECT_EQ(Casters(), 2u);
  EXPECT_EQ(BatchesOf(ShaderKind::Toon), 3);
  // The renderer's own switch goes over the parts: the two that could still cast drop out as well.
  renderer->castsShadows = false;
  CollectCasting();
  EXPECT_EQ(Casters(), 0u);
}

struct ShadowSettingsCase {
  const char* name;
  float strength, distance;
  int resolution;
  float lookStrength;
  int lookResolution;
};

class SceneLookShadowTest : public SceneCollectorTest, public ::testing::WithParamInterface<ShadowSettingsCase> {};

// Strength is held between 0 and 1 and resolution between 64 and 4096. A distance of 0 is turned
// into strength 0, so whoever reads the look can tell from the strength alone that there is no
// shadow to draw.
TEST_P(SceneLookShadowTest, TheMainLightsShadowSettingsAreHeldToWhatCanBeDrawn) {
  const ShadowSettingsCase& c = GetParam();
  auto* light = world().CreateObject("Sun").AddComponent<Light>();
  light->shadowStrength = c.strength;
  light->shadowDistance = c.distance;
  light->shadowResolution = c.resolution;
  const SceneLook look = CurrentSceneLook();
  EXPECT_FLOAT_EQ(look.shadowStrength, c.lookStrength);
  EXPECT_EQ(look.shadowResolution, c.lookResolution);
}

INSTANTIATE_TEST_SUITE_P(Settings, SceneLookShadowTest,
                         ::testing::Values(ShadowSettingsCase{"AsAsked", 0.7f, 30, 1024, 0.7f, 1024},
                                           ShadowSettingsCase{"StrengthAboveOne", 3, 30, 1024, 1, 1024},
                                           ShadowSettingsCase{"NegativeStrength", -1, 30, 1024, 0, 1024},
                                           ShadowSettingsCase{"NoDistanceNoShadow", 1, 0, 1024, 0, 1024},
                                           ShadowSettingsCase{"TinyMap", 1, 30, 2, 1, 64},
                                           ShadowSettingsCase{"HugeMap", 1, 30, 100000, 1, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneCollectorTest, NoLightMeansNoShadows) { EXPECT_EQ(CurrentSceneLook().shadowStrength, 0); }

TEST_F(SceneCollectorTest, TheLightingSetUpGivesTheShareOfAmbientFromBelowHeldBetweenNoneAndAll) {
  // Without a setup in the scene the full share applies.
  EXPECT_FLOAT_EQ(CurrentSceneLook().ambientFromBelow, 1);
  auto* setup = world().CreateObject("Lighting").AddComponent<LightingSetup>();
  for (auto [asked, drawn] : {std::pair{0.55f, 0.55f}, std::pair{-1.f, 0.f}, std::pair{4.f, 1.f}}) {
    setup->ambientFromBelow = asked;
    // Apply is called again after each change, before the look is read. An asked -1 must come out
    // as 0 and a 4 as 1.
    setup->Apply(nullptr);
    EXPECT_FLOAT_EQ(CurrentSceneLook().ambientFromBelow, drawn) << asked;
  }
}

}  // namespace
}  // namespace engine::gl
