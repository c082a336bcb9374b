// The human model: its state and animator, picking up free humans, and its two ways out.
#include "characters/crowd_fixture.h"
#include "platform/animation/animator.h"

namespace game {
namespace {

// Tests make contacts by passing TriggerOf() to OnTriggerEnter themselves, so which human touches
// what, and when, doesn't depend on physics. Followers and removals are then checked some frames
// later, as they need not be there when the call returns.
class ModelTest : public CrowdTest {
 protected:
  void SetUp() override {
    CrowdTest::SetUp();
    Ground({0, -0.5f, 0}, {80, 1, 80});
  }
  Team& Race() {
    SetLevel(3);
    BuildHub();
    stage_ = &BuildStage({FloorPlan{0, 0, {0, 1}}, FloorPlan{1}});
    Team& player = BuildTeam(0, {0, 0, 0});
    BuildTeam(1, {10, 0, 0});
    Frame(kStep);
    Play();
    return player;
  }
  // A collectible of that team placed on the first floor's manager, started.
  Collectible& FreeHuman(int team) {
    // Needs Race() first, which sets stage_. The clone stands apart from the leaders at x = 0 and
    // x = 10, so it waits for the touch the test makes.
    CollectibleManager& manager = *stage_->floors[0]->collectibleManager;
    engine::GameObject* clone = engine::Instantiate(tuning().collectiblePrefab, &manager.transform(),
                                                    {3, 0, 3}, engine::Quaternion::Identity());
    Collectible& collectible = *clone->GetComponent<Collectible>();
    Frame(kStep);
    // After its start, where colour coding picks a team of its own.
    collectible.teamID = team;
    return collectible;
  }
  static engine::Collider& TriggerOf(Collectible& collectible) {
    return *collectible.GetComponent<engine::Collider>();
  }
  FloorManager* stage_ = nullptr;
};

TEST_F(ModelTest, SettingTheSameStateTouchesNothingAndClimbingFiresItsTriggersOnce) {
  ModelController& model = *Race().leader->modelController;
  engine::Animator& animator = *model.animator;
  model.SetState(ModelController::State::Moving);
  EXPECT_TRUE(animator.GetBool("isRunning"));
  // Cleared behind the model's back: if SetState wrote the parameter again for an unchanged state,
  // it would turn true and the next check would fail. The startClimb trigger is reset below for
  // the same reason.
  animator.SetBool("isRunning", false);
  model.SetState(ModelController::State::Moving);
  EXPECT_FALSE(animator.GetBool("isRunning")) << "the same state sets no parameter";
  model.SetState(ModelController::State::Climbing);
  EXPECT_TRUE(animator.IsTriggerSet("startClimb"));
  animator.ResetTrigger("startClimb");
  model.SetState(ModelController::State::Climbing);
  EXPECT_FALSE(animator.IsTriggerSet("startClimb"));
  model.SetState(ModelController::State::Moving);
  EXPECT_TRUE(animator.IsTriggerSet("stopClimb"));
  EXPECT_TRUE(animator.GetBool("isRunning"));
}

TEST_F(ModelTest, SpeedDrivesRunningButNotAPusherOrAHumanWithoutATeam) {
  Team& team = Race();
  team.SpawnFollower();
  Follower& follower = *team.followers[0];
  ModelController& model = *follower.modelController;
  // Moving the leader 15 away makes the follower run after it, so Moving here comes from its speed
  // and not from a SetState call.
  team.leader->transform().SetPosition({0, 0, 15});
  Steps(3);
  EXPECT_EQ(model.state, ModelController::State::Moving);
  model.SetState(ModelController::State::Pushing);
  // With no velocity, a state driven by speed would leave Pushing within the next steps.
  follower.GetComponent<engine::Rigidbody>()->SetVelocity({});
  Steps(3);
  EXPECT_EQ(model.state, ModelController::State::Pushing);

  // A runner made straight from the prefab belongs to no team. It stays Idle even at a speed of 3.
  engine::GameObject* blocker = engine::Instantiate(tuning().runnerPrefab);
  Steps(3);
  blocker->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
  Steps(1);
  EXPECT_EQ(blocker->GetComponent<ModelController>()->state, ModelController::State::Idle);
}

TEST_F(ModelTest, AHumanTakesAFreeHumanOfItsColourAndGainsItsWorth) {
  Team& team = Race();
  Collectible& theirs = FreeHuman(1);
  // The handle reads false once its object is destroyed, which a plain reference could not tell.
  engine::Handle<Collectible> theirsHandle(theirs);
  team.leader->modelController->OnTriggerEnter(TriggerOf(theirs));
  Frame(kStep);
  EXPECT_TRUE(theirsHandle) << "colour coding: another team's free human stays";

  Collectible& mine = FreeHuman(0);
  mine.multiplier = 3;
  engine::Handle<Collectible> mineHandle(mine);
  team.leader->modelController->OnTriggerEnter(TriggerOf(mine));
  // Twelve frames of 1/60 s give 0.2 s for the removal and for all three followers to appear.
  Frames(12, 1.0 / 60);
  EXPECT_FALSE(mineHandle);
  EXPECT_EQ(team.noOfFollowers(), 3);
  const auto taken = Traced("collectible_taken");
  // One entry covers the whole pick-up, with its worth of 3 as the multiplier. The refused touch
  // above leaves none.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["multiplier"], 3);
  EXPECT_EQ(taken[0]["floor"], 0);
}

TEST_F(ModelTest, WithoutColourCodingAnyoneTakesAnyFreeHuman) {
  tuning().colorCodedCollectibles = false;
  Team& team = Race();
  // The same touch as the refused one in the colour-coded test: team 0's leader on team 1's free
  // human.
  Collectible& theirs = FreeHuman(1);
  theirs.multiplier = 1;
  team.leader->modelController->OnTriggerEnter(TriggerOf(theirs));
  Frames(6, 1.0 / 60);
  EXPECT_EQ(team.noOfFollowers(), 1);
}

TEST_F(ModelTest, AFullCrowdLeavesFreeHumansWhereTheyStand) {
  // With a limit of 2, the crowd goes from 0 to 1, then from 1 to 4, since the limit is compared
  // before the gain and does not cut it. At 4 the third is refused; removing three leaves 1, so it
  // can be taken.
  tuning().crowdLimit = 2;
  Team& team = Race();
  Collectible& first = FreeHuman(0);
  first.multiplier = 1;
  team.leader->modelController->OnTriggerEnter(TriggerOf(first));
  Frames(6, 1.0 / 60);
  ASSERT_EQ(team.noOfFollowers(), 1);

  // Below the limit a free human gives its whole worth, even past the limit.
  Collectible& second = FreeHuman(0);
  second.multiplier = 3;
  team.leader->modelController->OnTriggerEnter(TriggerOf(second));
  Frames(12, 1.0 / 60);
  ASSERT_EQ(team.noOfFollowers(), 4);

  Collectible& third = FreeHuman(0);
  engine::Handle<Collectible> thirdHandle(third);
  team.leader->modelController->OnTriggerEnter(TriggerOf(third));
  Frames(6, 1.0 / 60);
  EXPECT_TRUE(thirdHandle) << "a full crowd leaves the free human for later";
  EXPECT_EQ(team.noOfFollowers(), 4);

  team.RemoveFollower(*team.followers[0]);
  team.RemoveFollower(*team.followers[0]);
  team.RemoveFollower(*team.followers[0]);
  team.leader->modelController->OnTriggerEnter(TriggerOf(third));
  Frames(6, 1.0 / 60);
  EXPECT_FALSE(thirdHandle) << "with room again it is taken";
}

TEST_F(ModelTest, TwoHumansTouchingOneFreeHumanInOneStepGainItOnce) {
  Team& team = Race();
  team.SpawnFollower();
  Collectible& mine = FreeHuman(0);
  mine.multiplier = 2;
  team.leader->modelController->OnTriggerEnter(TriggerOf(mine));
  // No frame runs between the two touches, so the free human has had no frame in which to go. The
  // second touch must gain nothing: 1 + 2 followers, not 1 + 4.
  team.followers[0]->modelController->OnTriggerEnter(TriggerOf(mine));
  Frames(12, 1.0 / 60);
  EXPECT_EQ(team.noOfFollowers(), 1 + 2);
}

TEST_F(ModelTest, AfterTheMatchOrWithoutATeamTouchingSpawnsNobody) {
  Team& team = Race();
  engine::GameObject* stray = engine::Instantiate(tuning().runnerPrefab);
  Frame(kStep);
  Collectible& first = FreeHuman(0);
  engine::Handle<Collectible> firstHandle(first);
  // The touch uses up the free human although there is no team to gain followers. After the match,
  // below, the free human is left standing instead.
  stray->GetComponent<ModelController>()->OnTriggerEnter(TriggerOf(first));
  Frames(6, 1.0 / 60);
  EXPECT_FALSE(firstHandle) << "a human without a team still removes it";
  EXPECT_EQ(team.noOfFollowers(), 0);

  Collectible& second = FreeHuman(0);
  engine::Handle<Collectible> secondHandle(second);
  Match().WinGame();
  team.leader->modelController->OnTriggerEnter(TriggerOf(second));
  Frames(6, 1.0 / 60);
  EXPECT_TRUE(secondHandle);
}

TEST_F(ModelTest, AtTheEndTheWinnersDanceAndEveryoneElseIsAngry) {
  Team& player = Race();
  player.SpawnFollower();
  Team& rival = *Match().teams[1];
  engine::GameObject* stray = engine::Instantiate(tuning().runnerPrefab);
  Frame(kStep);
  // The winner's id must be set before WinGame(), because the animation triggers are already
  // checked right after that call, with no frame between.
  Match().wonTeamID = 0;
  Match().WinGame();
  EXPECT_TRUE(player.leader->modelController->animator->IsTriggerSet("dance"));
  EXPECT_TRUE(rival.leader->modelController->animator->IsTriggerSet("angry"));
  // A human without a team can't belong to the winning one, so it counts among the losers.
  EXPECT_TRUE(stray->GetComponent<ModelController>()->animator->IsTriggerSet("angry"));
}

TEST_F(ModelTest, ACrushLeavesATurnedMarkForTwoSecondsAndTheHumanGoesTwoSecondsAfterItsShrink) {
  Race();
  engine::GameObject* blocker = engine::Instantiate(tuning().runnerPrefab);
  Frame(kStep);
  ModelController& model = *blocker->GetComponent<ModelController>();
  engine::Handle<engine::GameObject> human(blocker);
  // Looked up before the crush, because the mark leaves its parent then and could no longer be
  // found under the human.
  const engine::Transform* markBefore = blocker->transform().Find("DeathSprite");
  ASSERT_NE(markBefore, nullptr);
  engine::Handle<engine::GameObject> mark(&markBefore->gameObject());
  // The step counts add up from here: the mark is hidden at 5 and shown at 11, the human has
  // shrunk by 21, the mark is gone at 116 and the human at 126. The human outlasts the mark
  // because its two seconds start only after the shrink.
  model.StartRoutine(model.Crush(0.2f));
  Steps(5);
  EXPECT_FALSE(mark->activeSelf()) << "nothing before the delay";
  Steps(6);
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(mark->transform().parent(), nullptr) << "the mark stays on the ground";
  EXPECT_FLOAT_EQ(model.animator->speed, 0);
  Steps(10);
  EXPECT_LT(blocker->transform().localScale().x, 0.01f);
  Steps(95);
  EXPECT_FALSE(mark) << "the mark goes two seconds after the crush";
  EXPECT_TRUE(human);
  Steps(10);
  EXPECT_FALSE(human);
}

TEST_F(ModelTest, DestroyModelLeavesItsParticlesBehindAndTouchesNothingOnItsWayOut) {
  Team& team = Race();
  team.SpawnFollower();
  Follower& follower = *team.followers[0];
  // Fetched beforehand, since DestroyModel detaches the particles. No frame runs after the call,
  // so these checks see what it does at once, while the follower object still exists.
  engine::Transform* burst = follower.transform().Find("CrushParticles");
  ASSERT_NE(burst, nullptr);
  follower.modelController->DestroyModel();
  EXPECT_EQ(burst->parent(), nullptr);
  EXPECT_TRUE(burst->gameObject().activeSelf());
  // Each collider has to be off at once, so that the departing human can't touch anything in the
  // meantime.
  for (engine::Collider* collider : follower.gameObject().GetComponentsInChildren<engine::Collider>(true))
    EXPECT_FALSE(collider->enabled());
}

}  // namespace
}  // namespace game
