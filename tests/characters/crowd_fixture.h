#pragma once
// A match built in code on the game's own assets (the runner and collectible templates,
// the tuning asset, the project's layers and collision matrix), with physics and tweens
// running one physics step per frame: the smallest stage a crowd can run on.
#include <string>
#include <vector>

#include "characters/climber.h"
#include "characters/follower.h"
#include "characters/leader.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/input_manager.h"
#include "match/match_fixture.h"
#include "match/stored_level.h"
#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/rect_layout.h"
#include "stage/bridge.h"
#include "stage/bridge_intake.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/jump_area.h"
#include "stage/tower.h"
#include "stage/tower_area.h"

struct FloorPlan {
  int id = 0;
  float y = 0;
  // One tower and one bridge per listed team; the final floor has none.
  std::vector<int> teams{0};
  int towerCapacity = 10;
  bool withBridges = true;
};

class CrowdTest : public MatchTest {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    MatchTest::SetUp();
    ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
              std::nullopt);
    // The layer matrix is taken from the project settings as physics is installed.
    engine::InstallPhysics(world());
    engine::Physics::SetGravity({0, -9.81f, 0});
    engine::Assets::SetRoot(RACE_DEFAULT_ASSETS_DIR);
    const auto* shipped = engine::Assets::Get<game::GameSettings>("GameSettings");
    ASSERT_NE(shipped, nullptr);
    tuning_ = *shipped;
    game::Settings::s = &tuning_;
    SetLevel(1);
  }
  void TearDown() override {
    MatchTest::TearDown();
    engine::Physics::ResetLayerCollisions();
    engine::Assets::SetRoot("assets");
  }

  game::GameSettings& tuning() { return tuning_; }
  static void SetLevel(int level) { engine::StoredSettings::SetInt(game::kLevelKey, level); }
  static int Layer(const char* name) { return engine::ProjectSettings::Get().NameToLayer(name); }
  static void Steps(int count) { Frames(count, kStep); }

  // The match hub alone, created now, so a test may still change its bridge capacities
  // before the stage is built.
  static game::LevelManager& BuildHub() {
    BuildMatch(MatchParts{false, false});
    return Match();
  }

  // A trigger volume of that tag under a tower or a bridge, with the area component its
  // template gives it.
  static engine::Collider& AreaVolume(const char* tag, engine::Component& owner, engine::Vector3 at) {
    engine::GameObject& volume = world().CreateObject(tag, &owner.transform());
    volume.SetTag(tag);
    volume.transform().SetPosition(at);
    auto* box = volume.AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    const std::string kind = tag;
    if (kind == "TowerArea") volume.AddComponent<game::TowerArea>();
    if (kind == "JumpArea") volume.AddComponent<game::JumpArea>();
    if (kind == "BridgeArea") volume.AddComponent<game::BridgeIntake>();
    return *box;
  }

  // The human's movement capsule entering the volume, as the physics tells the volume's
  // components (the capsule moves with the human's body, which carries the follower).
  static void WalkInto(engine::Collider& volume, game::Follower& human) {
    engine::Collider* capsule = human.modelController->movementCapsule->gameObject().GetComponent<engine::Collider>();
    ASSERT_NE(capsule, nullptr);
    for (const auto& part : volume.gameObject().components()) part->OnTriggerEnter(*capsule);
  }

  // Floors in list order, the last one final; built and created at once (cut included).
  static game::FloorManager& BuildStage(const std::vector<FloorPlan>& plans) {
    engine::World::LifecycleBatch batch(world());
    auto* stage = world().CreateObject("Stage").AddComponent<game::FloorManager>();
    for (size_t i = 0; i < plans.size(); ++i) {
      const FloorPlan& plan = plans[i];
      const bool final = i + 1 == plans.size();
      engine::GameObject& root = world().CreateObject("Floor" + std::to_string(i), &stage->transform());
      root.transform().SetPosition({0, plan.y, 100.0f * static_cast<float>(i)});
      auto* floor = root.AddComponent<game::Floor>();
      floor->id = plan.id;
      world().CreateObject("Collectibles", &root.transform()).AddComponent<game::CollectibleManager>();
      if (!final) {
        for (int team : plan.teams) {
          auto* tower = world().CreateObject("Tower", &root.transform()).AddComponent<game::Tower>();
          tower->teamID = team;
          tower->capacity = plan.towerCapacity;
          tower->bottomFloor = floor;
          floor->towers.emplace_back(tower);
          if (!plan.withBridges) continue;
          auto* bridge = world().CreateObject("Bridge", &root.transform()).AddComponent<game::Bridge>();
          bridge->teamID = team;
          floor->bridges.emplace_back(bridge);
        }
      }
      stage->floors.emplace_back(floor);
      if (final) Match().finalFloor = floor;
    }
    Match().floorManager = stage;
    return *stage;
  }

  // A ground slab under a floor: the shipped layer, so followers keep clear of it.
  static void Ground(engine::Vector3 centre, engine::Vector3 size) {
    engine::GameObject& slab = world().CreateObject("Ground");
    slab.SetLayer(Layer("Ground"));
    slab.transform().SetPosition(centre);
    slab.AddComponent<engine::BoxCollider>()->SetSize(size);
  }

  // A team with a leader cloned from the runner template and made a leader, as the stage's
  // team templates make it; the player's with a joystick to steer.
  game::Team& BuildTeam(int id, engine::Vector3 at, bool withJoystick = false) {
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& root = world().CreateObject("Team" + std::to_string(id));
    auto* team = root.AddComponent<game::Team>();
    team->id = id;
    engine::GameObject* head =
        engine::Instantiate(tuning_.runnerPrefab, &root.transform(), at, engine::Quaternion::Identity());
    head->SetName("Leader" + std::to_string(id));
    head->AddComponent<game::Climber>();
    auto* leader = head->GetComponent<game::Leader>();
    leader->state = game::Leader::Status::Active;
    team->leader = leader;
    if (withJoystick) {
      engine::GameObject& input = world().CreateObject("InputManager");
      input.AddComponent<engine::Canvas>();
      auto* hub = input.AddComponent<game::InputManager>();
      engine::GameObject& area = world().CreateObject("Joystick", &input.transform());
      area.AddComponent<engine::RectLayout>();
      joystick_ = area.AddComponent<engine::DynamicJoystick>();
      engine::GameObject& background = world().CreateObject("Background", &area.transform());
      auto* rect = background.AddComponent<engine::RectLayout>();
      rect->sizeDelta = {200, 200};
      joystick_->background = rect;
      hub->dynamicJoystick = joystick_;
      leader->input = hub;
    }
    Match().teams.emplace_back(team);
    return *team;
  }

  // Holds the stick at (x, y) of its radius, y up.
  void Stick(float x, float y) {
    engine::DynamicJoystick* stick = joystick_.Get();
    ASSERT_NE(stick, nullptr);
    const float radius = stick->background->screenRect().width / 2;
    ASSERT_GT(radius, 0);
    stick->OnPointerDown({500, 500});
    stick->OnPointerDrag({500 + radius * x, 500 - radius * y});
  }
  void LetGo() {
    if (engine::DynamicJoystick* stick = joystick_.Get()) stick->OnPointerUp({500, 500}, true);
  }

  static void Play() {
    Match().StartGame();
  }

  static std::vector<engine::GameObject*> FollowerObjects(const game::Team& team) {
    std::vector<engine::GameObject*> found;
    for (const auto& follower : team.followers)
      if (follower) found.push_back(&follower->gameObject());
    return found;
  }

 private:
  game::GameSettings tuning_;
  engine::Handle<engine::DynamicJoystick> joystick_;
};
