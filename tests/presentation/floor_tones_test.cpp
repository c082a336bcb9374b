/*
 * Builds a match whose stage has four floors, lets FloorTones run for a frame and reads the colour
 * each ground is drawn with. Two tones for three floors make the list start over, and the last
 * floor must keep the colour it was given.
 */
#include "presentation/floor_tones.h"

#include "../match/match_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {
namespace {

// Differs from both tones, so an untouched ground cannot be mistaken for a toned one.
const engine::Color kDesigned{0.9f, 0.9f, 0.9f, 1};
const engine::Color kWarm{1, 0.9f, 0.8f, 1};
const engine::Color kCool{0.8f, 0.9f, 1, 1};

using FloorTonesTest = MatchTest;

// Four floors in their line-up, the last the final floor, each with its ground.
TEST_F(FloorTonesTest, EachFloorBeforeTheFinalOneTakesItsToneInTurn) {
  std::vector<engine::MeshRenderer*> grounds;
  BuildMatchInto({}, [&grounds](LevelManager& match) {
    engine::World& world = engine::World::Current();
    engine::GameObject& stage = world.CreateObject("Stage");
    stage.SetActive(false);
    auto* floors = stage.AddComponent<FloorManager>();
    for (int f = 0; f < 4; ++f) {
      engine::GameObject& floor = world.CreateObject("Floor");
      floors->floors.emplace_back(floor.AddComponent<Floor>());
      auto* ground = world.CreateObject("Ground", &floor.transform()).AddComponent<engine::MeshRenderer>();
      auto look = engine::Material::Create("toon");
      look->SetColor(kDesigned);
      ground->SetSharedMaterial(look);
      grounds.push_back(ground);
    }
    match.floorManager = floors;
    world.CreateObject("FloorTones").AddComponent<FloorTones>()->tones = {kWarm, kCool};
  });
  Frame();
  // The tone is the floor's index modulo 2: floors 0, 1 and 2 take warm, cool and warm again.
  // Floor 3 would be cool by that count, but as the final floor it stays as designed.
  const std::vector<engine::Color> expected{kWarm, kCool, kWarm, kDesigned};
  for (size_t f = 0; f < grounds.size(); ++f)
    EXPECT_EQ(grounds[f]->drawnMaterial()->color(), expected[f]) << "floor " << f;
}

}  // namespace
}  // namespace game
