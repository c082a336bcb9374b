#include "presentation/leader_labels.h"

#include "../match/match_fixture.h"
#include "characters/follower.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "match/rival_identity.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/scene/transform.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"
#include "presentation/team_shapes.h"
#include "presentation/team_shapes_button.h"

namespace game {
namespace {

constexpr double kLabelFrame = 1.0 / 60;

// The player's team and two rivals, each with a leader; rival 2 does not race.
class LeaderLabelsTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
    // Every team races from level 3.
    engine::StoredSettings::SetInt("levelCount", 3);
    // The run's manager loads its first scene on creation: let that happen before the
    // match is built, as the search comes before the match.
    GameManager& run = GameManager::Instance();
    Frame(kLabelFrame);
    run.KeepRival(1, RivalIdentity{"Kaito73", {}, 4});
  }
  void TearDown() override {
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
    engine::StoredSettings::DeleteKey("levelCount");
    MatchTest::TearDown();
  }

  void Build() {
    BuildMatchInto({}, [this](LevelManager& match) {
      for (int id = 0; id < 3; ++id) {
        engine::GameObject& teamObject = world().CreateObject("Team" + std::to_string(id));
        Team* team = teamObject.AddComponent<Team>();
        team->id = id;
        engine::GameObject& leaderObject = world().CreateObject("Leader", &teamObject.transform());
        leaderObject.transform().SetPosition({4.0f * static_cast<float>(id), 0, 2});
        team->leader = leaderObject.AddComponent<Leader>();
        match.teams.emplace_back(team);
        teams_[id] = team;
      }
      match.playerTeam = teams_[0];
      teams_[2]->gameObject().SetActive(false);
      world().CreateObject("LeaderLabels").AddComponent<LeaderLabels>();
    });
    Frame(kLabelFrame);
  }

  engine::TextMesh* Label(const std::string& name) const {
    engine::GameObject* object = world().Find(name);
    return object ? object->GetComponent<engine::TextMesh>() : nullptr;
  }
  bool Shown(const std::string& name) const {
    engine::TextMesh* text = Label(name);
    return text && text->enabled() && !text->text.empty();
  }
  void GiveFollowers(int team, int count) {
    for (int i = 0; i < count; ++i)
      teams_[team]->followers.emplace_back(
          world().CreateObject("Follower", &teams_[team]->transform()).AddComponent<Follower>());
  }
  void TakeFollowers(int team, int count) {
    auto& followers = teams_[team]->followers;
    followers.erase(followers.end() - count, followers.end());
  }

  Team* teams_[3] = {};
};

TEST_F(LeaderLabelsTest, EveryRacingLeaderCarriesItsCountAndEachRivalItsFoundName) {
  Build();
  ASSERT_NE(Label("CrowdCount0"), nullptr);
  ASSERT_NE(Label("CrowdCount1"), nullptr);
  EXPECT_EQ(Label("CrowdCount2"), nullptr) << "a team out of the race has no label";
  EXPECT_EQ(Label("CrowdCount0")->text, "0");
  EXPECT_GT(Label("CrowdCount0")->fontSize, Label("CrowdCount1")->fontSize) << "the player's count is the larger";
  EXPECT_EQ(Label("NameTag0"), nullptr) << "the player needs no name tag";
  ASSERT_NE(Label("NameTag1"), nullptr);
  EXPECT_EQ(Label("NameTag1")->text, "Kaito73");

  const engine::Vector3 leader = teams_[1]->leader->transform().position();
  const engine::Vector3 count = Label("CrowdCount1")->transform().position();
  const engine::Vector3 tag = Label("NameTag1")->transform().position();
  EXPECT_FLOAT_EQ(count.x, leader.x);
  EXPECT_GT(count.y, leader.y);
  EXPECT_GT(tag.y, count.y) << "the name sits over the count";
  for (const char* name : {"CrowdCount0", "CrowdCount1", "NameTag1"}) {
    EXPECT_TRUE(Label(name)->facesCamera) << name;
    EXPECT_TRUE(Label(name)->drawnOverScene) << name;
    EXPECT_GT(Label(name)->plateColor.a, 0) << name;
  }

  teams_[1]->leader->transform().SetPosition({9, 3, 30});
  Frame(kLabelFrame);
  EXPECT_FLOAT_EQ(Label("CrowdCount1")->transform().position().z, 30) << "the labels follow their leader";
}

TEST_F(LeaderLabelsTest, TheCountPopsWhenItChangesAndHumansLeavingShowAsOneRisingMinus) {
  Build();
  GiveFollowers(0, 6);
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdCount0")->text, "6");
  EXPECT_GT(Label("CrowdCount0")->transform().localScale().x, 1) << "a changed count pops";
  EXPECT_FALSE(Shown("CrowdLoss0")) << "gaining humans shows no minus";

  TakeFollowers(0, 2);
  Frame(kLabelFrame);
  TakeFollowers(0, 1);
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdCount0")->text, "3");
  ASSERT_TRUE(Shown("CrowdLoss0"));
  EXPECT_EQ(Label("CrowdLoss0")->text, "-3") << "humans leaving one after another add up";

  const float risenFrom = Label("CrowdLoss0")->transform().position().y;
  Frames(30, kLabelFrame);
  EXPECT_GT(Label("CrowdLoss0")->transform().position().y, risenFrom);
  EXPECT_FLOAT_EQ(Label("CrowdCount0")->transform().localScale().x, 1) << "the pop settles";
  Frames(60, kLabelFrame);
  EXPECT_FALSE(Shown("CrowdLoss0")) << "the minus goes after a second";

  TakeFollowers(0, 1);
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdLoss0")->text, "-1") << "a later loss starts a new count";
}

TEST_F(LeaderLabelsTest, LabelsGoWhenTheMatchEndsOrTheirTeamLeavesTheRace) {
  Build();
  teams_[1]->gameObject().SetActive(false);
  Frame(kLabelFrame);
  EXPECT_FALSE(Shown("CrowdCount1"));
  EXPECT_FALSE(Shown("NameTag1"));
  EXPECT_TRUE(Shown("CrowdCount0"));

  GiveFollowers(0, 4);
  Frame(kLabelFrame);
  Match().state = MatchState::LevelState::Ended;
  TakeFollowers(0, 4);
  Frame(kLabelFrame);
  EXPECT_FALSE(Shown("CrowdCount0"));
  EXPECT_FALSE(Shown("CrowdLoss0")) << "the crowd cleared at the end is no loss to show";
}

TEST_F(LeaderLabelsTest, WithShapesOnTheTagAndCountCarryTheTeamsShape) {
  team_shapes::SetShown(true);
  Build();
  EXPECT_EQ(Label("NameTag1")->text, team_shapes::ShapeOf(1) + " Kaito73");
  EXPECT_EQ(Label("CrowdCount0")->text, team_shapes::ShapeOf(0) + " 0");
}

TEST(TeamShapesTest, EveryTeamOfTheSceneHasItsOwnShapeAndTheSettingIsKept) {
  struct Case {
    int teamId;
    const char* shape;
  };
  for (const Case& c : {Case{0, "\u25CF"}, Case{1, "\u25B2"}, Case{2, "\u25A0"}, Case{3, "\u25C6"}, Case{4, "\u25CF"}})
    EXPECT_EQ(team_shapes::ShapeOf(c.teamId), c.shape) << c.teamId;
  engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
  EXPECT_FALSE(team_shapes::Shown()) << "off until chosen";
  team_shapes::SetShown(true);
  EXPECT_TRUE(team_shapes::Shown());
  EXPECT_EQ(engine::StoredSettings::GetInt(team_shapes::kSettingKey), 1);
  team_shapes::SetShown(false);
  EXPECT_FALSE(team_shapes::Shown());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class TeamShapesButtonTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
  }
  void TearDown() override {
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
    MatchTest::TearDown();
  }
  TeamShapesButton& Build() {
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& object = world().CreateObject("ShapesButton");
    auto* button = object.AddComponent<TeamShapesButton>();
    button->label = world().CreateObject("Label", &object.transform()).AddComponent<engine::Text>();
    return *button;
  }
};

TEST_F(TeamShapesButtonTest, ATapSwitchesTheShapesAndTheLabelShowsTheKeptChoice) {
  team_shapes::SetShown(true);
  TeamShapesButton& button = Build();
  Frame(kLabelFrame);
  EXPECT_EQ(button.label->color, button.onColor) << "a choice kept from before shows at once";
  button.ToggleShapes();
  EXPECT_FALSE(team_shapes::Shown());
  EXPECT_EQ(button.label->color, button.offColor);
  button.ToggleShapes();
  EXPECT_TRUE(team_shapes::Shown());
  EXPECT_EQ(button.label->color, button.onColor);
}

}  // namespace
}  // namespace game
