/*
 * Checks how renderers share a material and when one gets its own. Calling material() gives a
 * renderer a private copy that it draws from then on, while a renderer that never asked keeps
 * drawing the shared object and sees edits to it. The later tests use Material alone, reading
 * properties by text and by interned name, with defaults for those not set. The last one checks
 * the error for a material file with a bad shader.
 */
#include <gtest/gtest.h>

#include "platform/render/material_codec.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Two renderers drawing one shared material.
class MaterialTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    shared_ = Material::Create("toon");
    shared_->SetColor("_Color", kRed);
    shared_->SetFloat("_Outline", 0.02f);
    first_ = world().CreateObject("First").AddComponent<MeshRenderer>();
    second_ = world().CreateObject("Second").AddComponent<MeshRenderer>();
    first_->SetSharedMaterial(shared_);
    second_->SetSharedMaterial(shared_);
  }

  // Kept by the fixture so that tests can edit it directly and compare it by pointer with what a
  // renderer draws.
  std::shared_ptr<Material> shared_;
  MeshRenderer* first_ = nullptr;
  MeshRenderer* second_ = nullptr;
};

TEST_F(MaterialTest, EditingTheInstanceLeavesTheSharedMaterialAndOtherRenderers) {
  // This first call makes the copy, so the edits below land on the copy and not on shared_.
  Material& own = first_->material();
  own.SetColor("_Color", kBlue);
  own.SetFloat("_Outline", 0.05f);

  EXPECT_EQ(shared_->color(), kRed);
  EXPECT_FLOAT_EQ(shared_->GetFloat("_Outline"), 0.02f);
  // Compares pointers: the second renderer draws the very same object, not an equal one.
  EXPECT_EQ(second_->drawnMaterial(), shared_);
  EXPECT_EQ(first_->drawnMaterial()->color(), kBlue);
  EXPECT_TRUE(first_->hasMaterialInstance());
  EXPECT_FALSE(second_->hasMaterialInstance());
}

TEST_F(MaterialTest, TheInstanceStartsAsACopyAndIsMadeOnce) {
  Material& own = first_->material();
  EXPECT_EQ(own.color(), kRed);
  EXPECT_FLOAT_EQ(own.GetFloat("_Outline"), 0.02f);
  EXPECT_EQ(own.shader(), "toon");
  EXPECT_EQ(&first_->material(), &own);
  // Once a copy exists, sharedMaterial() returns that copy too, so editing through it no longer
  // reaches the other renderers.
  EXPECT_EQ(&first_->sharedMaterial(), &own);
}

TEST_F(MaterialTest, EditingTheSharedMaterialReachesEveryRendererWithoutAnInstance) {
  // Called only for its side effect: the copy is taken while the colour is still red, so the blue
  // set below does not reach it.
  first_->material();
  second_->sharedMaterial().SetColor("_Color", kBlue);
  EXPECT_EQ(shared_->color(), kBlue);
  EXPECT_EQ(first_->drawnMaterial()->color(), kRed);
}

TEST_F(MaterialTest, SettingASharedMaterialDropsTheInstance) {
  first_->material().SetColor("_Color", kBlue);
  // Passing the same shared material again still discards the copy, and the blue edit goes with
  // it.
  first_->SetSharedMaterial(shared_);
  EXPECT_FALSE(first_->hasMaterialInstance());
  EXPECT_EQ(first_->drawnMaterial()->color(), kRed);
}

TEST_F(MaterialTest, ARendererWithoutMaterialDrawsAPlainWhiteOne) {
  auto* bare = world().CreateObject("Bare").AddComponent<MeshRenderer>();
  ASSERT_NE(bare->drawnMaterial(), nullptr);
  EXPECT_EQ(bare->drawnMaterial()->color(), Color::white());
  EXPECT_FLOAT_EQ(bare->drawnMaterial()->GetFloat("_Outline"), 0);
}

TEST(Material, PropertiesByNameAndAVersionThatMovesOnEveryChange) {
  Material material("wall");
  EXPECT_FALSE(material.HasProperty("_LightPositiveX"));
  // A colour that was never set reads as white and a float as 0, so a caller who must tell unset
  // from white has to ask HasProperty.
  EXPECT_EQ(material.GetColor("_LightPositiveX"), Color::white());
  uint64_t version = material.version();
  material.SetColor("_LightPositiveX", kBlue);
  EXPECT_GT(material.version(), version);
  // Read again so that the next check covers overwriting a colour and adding a float, not the
  // first set.
  version = material.version();
  material.SetColor("_LightPositiveX", kRed);
  material.SetFloat("_Glow", 2);
  EXPECT_GT(material.version(), version);
  EXPECT_EQ(material.GetColor("_LightPositiveX"), kRed);
  EXPECT_FLOAT_EQ(material.GetFloat("_Glow"), 2);
  // Setting the same name twice replaced the entry, and the float is not counted among the
  // colours.
  EXPECT_EQ(material.colors().size(), 1u);
}

// Read by interned name, a property is the one of that name, whichever way it was set
// and whatever was set before it; a colour and a float of different names never mix.
TEST(Material, PropertiesByInternedNameAreThoseOfTheirNames) {
  // The second name is put together at run time, so the ids must match by content and not by the
  // address of a literal.
  EXPECT_EQ(MaterialPropertyId::Of("_Glow"), MaterialPropertyId::Of(std::string("_Gl") + "ow"));
  EXPECT_FALSE(MaterialPropertyId::Of("_Glow") == MaterialPropertyId::Of("_Glows"));
  Material material;
  const MaterialPropertyId glow = MaterialPropertyId::Of("_Glow");
  EXPECT_FALSE(material.HasProperty(glow));
  EXPECT_EQ(material.GetColor(MaterialPropertyIds::kOutlineColor), Color::white());
  EXPECT_FLOAT_EQ(material.GetFloat(glow), 0);
  material.SetColor(MaterialProperty::kOutlineColor, kBlue);
  material.SetFloat("_Glow", 2);
  // Without a name, SetColor writes the main colour, the same one that kColor and color() read
  // below.
  material.SetColor(kRed);
  material.SetColor(MaterialProperty::kOutlineColor, kRed);
  EXPECT_EQ(material.GetColor(MaterialPropertyIds::kOutlineColor), kRed);
  EXPECT_EQ(material.GetColor(MaterialPropertyIds::kColor), kRed);
  EXPECT_EQ(material.color(), kRed);
  EXPECT_FLOAT_EQ(material.GetFloat(glow), 2);
  EXPECT_TRUE(material.HasProperty(glow));
  EXPECT_FALSE(material.HasProperty(MaterialPropertyIds::kOutline));
  // The name holds a float only; asking for it as a colour gives the default white, not a
  // converted 2.
  EXPECT_EQ(material.GetColor(glow), Color::white());
  const Material copy = material;
  EXPECT_EQ(copy.GetColor(MaterialPropertyIds::kOutlineColor), kRed);
}

}  // namespace

namespace engine {
namespace {

TEST(MaterialFile, AShaderThatIsNotANameIsRefusedWithThePlace) {
  std::string error;
  // The number 3 stands where a string is needed: the result is null, and the error gives the
  // file, then the field, then the reason.
  EXPECT_EQ(MaterialFromJson(Json{{"shader", 3}}, "materials/odd.json", error), nullptr);
  EXPECT_EQ(error, "materials/odd.json: shader: expected a shader name");
}

}  // namespace
}  // namespace engine
