#pragma once
// The shipped tower and bridge templates placed on a floor built in code, on the crowd's
// stage: the smallest match in which humans stack, climb and push.
#include "characters/crowd_fixture.h"
#include "match/race_layers.h"
#include "platform/data/scene_loader.h"
#include "stage/bridge.h"
#include "stage/tower.h"
#include "stage/wall_segment.h"

class RoutesTest : public CrowdTest {
 protected:
  // A first floor at height 0 and the next a wall's height above it, far ahead; that one is
  // the final floor unless a third, final floor follows.
  game::FloorManager& TwoFloors(float riseOfWall = 4.2f, bool nextIsFinal = true) {
    BuildHub();
    NameTheRoutesSounds();
    if (nextIsFinal) return BuildStage({FloorPlan{0, 0, {}}, FloorPlan{1, riseOfWall, {}}});
    // Two bridge floors, so the cut keeps the middle one.
    Match().bridgeCapacities = {4, 4};
    return BuildStage({FloorPlan{0, 0, {}}, FloorPlan{1, riseOfWall, {}}, FloorPlan{2, 2 * riseOfWall, {}}});
  }

  // The sounds the routes play, named so the trace tells them apart.
  static void NameTheRoutesSounds() {
    if (game::SoundManager* sound = game::SoundManager::Instance()) {
      sound->pop = Clip("pop");
      sound->roll = Clip("roll");
      sound->openGate = Clip("openGate");
    }
  }

  // The tower template for a team on a floor, leading to the next floor of the list.
  game::Tower& PlaceTower(game::FloorManager& stage, int floorIndex, int team, engine::Vector3 at, int capacity) {
    engine::World::LifecycleBatch batch(world());
    game::Floor& floor = *stage.floors[floorIndex];
    engine::GameObject* placed =
        engine::Instantiate(engine::TemplateRef("Tower"), &floor.transform(), at, engine::Quaternion::Identity());
    auto* tower = placed->GetComponent<game::Tower>();
    tower->teamID = team;
    tower->capacity = capacity;
    tower->bottomFloor = &floor;
    tower->topFloor = stage.floors[floorIndex + 1];
    floor.towers.emplace_back(tower);
    return *tower;
  }

  game::Bridge& PlaceBridge(game::FloorManager& stage, int floorIndex, int team, engine::Vector3 at) {
    engine::World::LifecycleBatch batch(world());
    game::Floor& floor = *stage.floors[floorIndex];
    engine::GameObject* placed =
        engine::Instantiate(engine::TemplateRef("Bridge"), &floor.transform(), at, engine::Quaternion::Identity());
    auto* bridge = placed->GetComponent<game::Bridge>();
    bridge->teamID = team;
    floor.bridges.emplace_back(bridge);
    return *bridge;
  }

  // A runner of the team handed straight to a tower or bridge, as a follower is once it
  // has walked there. Outside the team's object, so it reacts to no volume on the way.
  game::ModelController& NewHuman(game::Team& team, engine::Vector3 at = {0, 0, -30}) {
    engine::GameObject* human =
        engine::Instantiate(tuning().runnerPrefab, nullptr, at, engine::Quaternion::Identity());
    human->GetComponent<game::Leader>()->state = game::Leader::Status::Inactive;
    Frame(kStep);
    auto* model = human->GetComponent<game::ModelController>();
    model->team = &team;
    // Stopped, pinned and on the platform layer, as a follower hands itself over.
    model->SetLayerTo(game::RaceLayers::Get().onPlatform);
    // Its crowd capsule too: the real follower ignores its own leader, this one has no team to
    // learn it from.
    if (auto* crowd = human->GetComponent<game::Follower>()->capsuleCollider.Get())
      crowd->gameObject().SetLayer(game::RaceLayers::Get().onPlatform);
    human->GetComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    return *model;
  }
};
