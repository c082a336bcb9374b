/*
 * Tests of the spawner, the team stands, the pool destroyer and the tutorial overlay, run against
 * a built match. The cases share that match and a fixed 1/100 s frame, and build the few objects
 * they need in code. Objects that take their wiring from fields or from a parent are built while
 * inactive and switched on afterwards. Results that must come at once are read without a frame in
 * between, while delayed ones are read after a wait counted in frames.
 */
#include <string>
#include <vector>

#include "characters/leader.h"
#include "characters/team.h"
#include "leftovers/spawner.h"
#include "leftovers/stand_controller.h"
#include "leftovers/tutorial_manager.h"
#include "match/match_fixture.h"
#include "platform/base/debug_log.h"
#include "platform/physics/box_collider.h"
#include "platform/pool/object_pool.h"

namespace game {
namespace {

constexpr double kLeftoversFrame = 1.0 / 100;

class LeftoversTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    BuildMatch();
    Frame(kLeftoversFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame. A quotient such as 28.9999 gives 29
  // frames, where plain truncation would give 28.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kLeftoversFrame + 0.5), kLeftoversFrame); }
};

TEST_F(LeftoversTest, SpawningNothingClearsTheHolderLogsAndRemembersTheEmptyLayout) {
  engine::GameObject& holder = world().CreateObject("Holder");
  world().CreateObject("Old", &holder.transform());
  world().CreateObject("Older", &holder.transform());
  auto* spawner = world().CreateObject("Spawner").AddComponent<Spawner>();
  spawner->objectHolder = &holder;
  // A remembered item is planted first, so the empty list found at the end must have been written
  // by Spawn.
  Settings::Instance().previousSpawnData.items.push_back({});
  engine::Debug::ScopedLogCapture log;
  const SpawnData empty = spawner->GenerateNewSpawnData(7, 3);
  EXPECT_TRUE(empty.items.empty());
  EXPECT_EQ(empty.zoneIndex, 1);
  spawner->Spawn(empty);
  EXPECT_EQ(holder.childCount(), 0) << "cleared at once, not at the end of the frame";
  // Stops the test here when nothing was logged, because back() on an empty vector is undefined.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().text, "Level spawn complete! (Object count: 0)");
  EXPECT_TRUE(Settings::Instance().previousSpawnData.items.empty());
  EXPECT_EQ(Settings::Instance().previousSpawnData.zoneIndex, 1);
}

TEST_F(LeftoversTest, WithoutAHolderTheSpawnerMakesOne) {
  auto* spawner = world().CreateObject("Spawner").AddComponent<Spawner>();
  // One item with index 5, for zone 2. This spawner was given no templates, so the item adds no
  // child, yet the layout is still remembered.
  spawner->Spawn(SpawnData{{{{1, 2, 3}, 5, {1, 1, 1}}}, 2});
  ASSERT_TRUE(spawner->objectHolder);
  EXPECT_EQ(spawner->objectHolder->name(), Spawner::kHolderName);
  EXPECT_EQ(spawner->objectHolder->childCount(), 0) << "an index without a template lays out nothing";
  EXPECT_EQ(Settings::Instance().previousSpawnData.zoneIndex, 2);
}

// A team with its stand and its leader; the stand's volume is left by whoever the case
// says.
class StandTest : public LeftoversTest {
 protected:
  // The team stays inactive until its id, stand and leader are in place, so switching it on starts
  // a complete tree. The closing frame lets the components run once before the case touches them.
  engine::GameObject& TeamWithStand(int id) {
    engine::GameObject& team = world().CreateObject("Team" + std::to_string(id));
    team.SetActive(false);
    team.AddComponent<Team>()->id = id;
    engine::GameObject& stand = world().CreateObject("Stand", &team.transform());
    stand.AddComponent<StandController>();
    engine::GameObject& leader = world().CreateObject("Leader", &team.transform());
    leader.SetTag(StandController::kPlayerTag);
    leader.AddComponent<engine::BoxCollider>();
    leader.AddComponent<Leader>();
    team.SetActive(true);
    Frame(kLeftoversFrame);
    return team;
  }
  // Looks at direct children and returns the first with that name, or null. Callers dereference
  // the result at once, so the name must be one that TeamWithStand creates.
  static engine::GameObject* Child(engine::GameObject& team, const char* name) {
    for (int i = 0; i < team.childCount(); ++i)
      if (team.child(i).name() == name) return &team.child(i);
    return nullptr;
  }
};

TEST_F(StandTest, OnlyItsOwnActiveLeaderSteppingOffShrinksTheStandAway) {
  struct Case {
    const char* what;
    bool otherTeam, active, enabled, tagged, removed;
  };
  // The first row meets the full condition and the others break it in one way each, so a failing
  // row points at the check that went wrong.
  const Case cases[] = {
      {"its own active leader", false, true, true, true, true},
      {"another team's leader", true, true, true, true, false},
      {"its leader while inactive (climbing)", false, false, true, true, false},
      {"its leader with the component off", false, true, false, true, false},
      {"something untagged", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject& own = TeamWithStand(0);
    engine::GameObject& other = TeamWithStand(1);
    engine::GameObject& leavingTeam = c.otherTeam ? other : own;
    engine::GameObject& leaving = *Child(leavingTeam, "Leader");
    auto* leader = leaving.GetComponent<Leader>();
    leader->state = c.active ? Leader::Status::Active : Leader::Status::Inactive;
    leader->SetEnabled(c.enabled);
    if (!c.tagged) leaving.SetTag("Untagged");
    // A handle rather than a pointer, because the stand may be destroyed during the wait and is
    // still asked about afterwards.
    engine::Handle<engine::GameObject> stand = Child(own, "Stand");
    EXPECT_EQ(stand->GetComponent<StandController>()->teamID, 0);
    // The handler is called directly, so the outcome does not depend on moving the leader through
    // physics.
    stand->GetComponent<StandController>()->OnTriggerExit(*leaving.GetComponent<engine::BoxCollider>());
    Wait(StandController::kShrinkSeconds / 2);
    if (c.removed) {
      EXPECT_LT(stand->transform().localScale().x, 1.0f);
    }
    // The second half of the shrink, plus three frames of slack for rounding and for the removal
    // itself.
    Wait(StandController::kShrinkSeconds / 2 + 3 * kLeftoversFrame);
    EXPECT_EQ(!stand, c.removed);
    world().DestroyImmediate(own);
    world().DestroyImmediate(other);
  }
}

TEST_F(LeftoversTest, AnObjectWithAPoolDestroyerGoesBackToThePool) {
  engine::ObjectPool::Clear();
  engine::GameObject& holder = world().CreateObject("Holder");
  engine::GameObject& pooled = world().CreateObject("Pooled", &holder.transform());
  pooled.AddComponent<PoolDestroyer>();
  // Destroys the component, not its object. The object must survive that and be handed back by
  // Take as the same instance.
  world().Destroy(*pooled.GetComponent<PoolDestroyer>());
  Frame(kLeftoversFrame);
  EXPECT_EQ(engine::ObjectPool::keptCount(), 1);
  EXPECT_EQ(engine::ObjectPool::Take("Pooled"), &pooled);
}

TEST_F(LeftoversTest, TheTutorialOverlayHidesWhenAMatchIsWonOrLostButNotOnADraw) {
  struct Case {
    const char* outcome;
    bool hidden;
  };
  for (const Case& c : {Case{"won", true}, Case{"lost", true}, Case{"draw", false}}) {
    SCOPED_TRACE(c.outcome);
    // Each outcome needs a match that is still undecided, so the world is emptied and rebuilt for
    // every case.
    world().Reset();
    BuildMatch();
    engine::GameObject& overlay = world().CreateObject("Tutorial");
    overlay.SetActive(false);
    auto* tutorial = overlay.AddComponent<TutorialManager>();
    std::vector<engine::GameObject*> parts;
    for (const char* name : {"Popup", "RestaurantArrow", "HouseArrow"}) parts.push_back(&world().CreateObject(name));
    tutorial->tutorialPopup = parts[0];
    tutorial->restaurantArrow = parts[1];
    tutorial->houseArrow = parts[2];
    overlay.SetActive(true);
    Frame(kLeftoversFrame);
    const std::string outcome = c.outcome;
    if (outcome == "won") Match().WinGame();
    if (outcome == "lost") Match().LoseGame();
    if (outcome == "draw") Match().DrawGame();
    for (engine::GameObject* part : parts) EXPECT_EQ(part->activeSelf(), !c.hidden) << part->name();
  }
}

}  // namespace
}  // namespace game
