/*
 * Checks two parts of the race display: how progress markers that share a spot are stacked, and
 * how the player's place is worked out and written. The marker tests build a bar by hand and read
 * the heights MarkerSpread gives its markers. The label tests set up three teams in a match, move
 * their leaders along z and read the label's text and scale. In both, positions come first, then a
 * frame, then the checks.
 */
#include "../match/match_fixture.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "presentation/marker_spread.h"
#include "presentation/race_position_label.h"

namespace game {
namespace {

constexpr double kStandingsFrame = 1.0 / 60;

// The teens are the edge of the rule: 21 and 22 end like 1 and 2, but 11, 12, 13 and 111 take
// "th", so the last two digits decide and not just the last one.
TEST(RacePositionOrdinalTest, PlacesReadAsPlayersSayThem) {
  struct Case {
    int place;
    const char* said;
  };
  for (const Case& c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"},
                        Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{111, "111th"}})
    EXPECT_EQ(RacePositionLabel::Ordinal(c.place), c.said) << c.place;
}

// Markers on a bar, each placed as the progress bar places them (a centre along it).
class MarkerSpreadTest : public MatchTest {
 protected:
  // Adds a new bar and appends its markers, so spread_ points at the latest bar while markers_
  // keeps earlier entries unless the caller clears it. The order of centres is the listing order,
  // which decides who stays on the bar.
  void Build(const std::vector<float>& centres) {
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& bar = world().CreateObject("Bar");
    bar.AddComponent<engine::RectLayout>()->sizeDelta = {150, 6};
    spread_ = bar.AddComponent<MarkerSpread>();
    for (float centre : centres) {
      auto* marker = world().CreateObject("Marker", &bar.transform()).AddComponent<engine::RectLayout>();
      // The inset is measured to the marker's left side, so half of its width of 15 comes off the
      // centre: a centre of 30 covers 22.5 to 37.5.
      marker->SetInsetAndSizeFromParentEdge(engine::RectLayout::Edge::Left, centre - 7.5f, 15);
      spread_->markers.emplace_back(marker);
      markers_.push_back(marker);
    }
  }
  std::vector<float> Heights() const {
    std::vector<float> heights;
    for (const engine::RectLayout* marker : markers_) heights.push_back(marker->anchoredPosition.y);
    return heights;
  }

  MarkerSpread* spread_ = nullptr;
  std::vector<engine::RectLayout*> markers_;
};

// Markers at 30 and 35 overlap, so the second goes up a step. In the chain 10, 20, 30 the outer
// two are 20 apart and do not touch, yet the third still gets two steps because the middle one
// joins them.
TEST_F(MarkerSpreadTest, MarkersThatWouldOverlapStackUpwardFromTheFirstListed) {
  struct Case {
    const char* name;
    std::vector<float> centres;
    std::vector<float> heights;  // in steps
  };
  const std::vector<Case> cases{
      {"apart", {10, 60, 120}, {0, 0, 0}},
      {"two together", {30, 35, 120}, {0, 1, 0}},
      {"all at the start", {0, 0, 0, 0}, {0, 1, 2, 3}},
      {"a chain of near ones is one stack", {10, 20, 30}, {0, 1, 2}},
      {"the later listed on the bar when first is elsewhere", {100, 40, 45}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Build appends, so without this Heights would list the markers of the previous case as well.
    markers_.clear();
    Build(c.centres);
    Frame(kStandingsFrame);
    std::vector<float> expected;
    for (float rung : c.heights) expected.push_back(rung * spread_->step);
    EXPECT_EQ(Heights(), expected);
  }
}

TEST_F(MarkerSpreadTest, AHiddenMarkerTakesNoPlaceInAStack) {
  Build({50, 50, 50});
  markers_[1]->gameObject().SetActive(false);
  Frame(kStandingsFrame);
  EXPECT_EQ(markers_[0]->anchoredPosition.y, 0);
  EXPECT_EQ(markers_[2]->anchoredPosition.y, spread_->step);
}

// The heights are worked out again from the markers active on the new frame: the third falls from
// two steps to one when the second is hidden.
TEST_F(MarkerSpreadTest, AMarkerHiddenAfterAFrameLeavesItsStackOnTheNext) {
  Build({50, 50, 50});
  Frame(kStandingsFrame);
  EXPECT_EQ(markers_[2]->anchoredPosition.y, 2 * spread_->step);
  markers_[1]->gameObject().SetActive(false);
  Frame(kStandingsFrame);
  EXPECT_EQ(markers_[0]->anchoredPosition.y, 0);
  EXPECT_EQ(markers_[2]->anchoredPosition.y, spread_->step);
}

// The player's team and two rivals along the stage, and the place label.
class RacePositionLabelTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::StoredSettings::SetInt("levelCount", 3);
    BuildMatchInto({}, [this](LevelManager& match) {
      for (int id = 0; id < 3; ++id) {
        engine::GameObject& teamObject = world().CreateObject("Team" + std::to_string(id));
        Team* team = teamObject.AddComponent<Team>();
        team->id = id;
        team->leader = world().CreateObject("Leader", &teamObject.transform()).AddComponent<Leader>();
        match.teams.emplace_back(team);
        leaders_[id] = &team->leader->transform();
        teams_[id] = team;
      }
      match.playerTeam = teams_[0];
      engine::GameObject& labelObject = world().CreateObject("Place");
      label_ = labelObject.AddComponent<engine::Text>();
      labelObject.AddComponent<RacePositionLabel>();
    });
  }
  void TearDown() override {
    engine::StoredSettings::DeleteKey("levelCount");
    MatchTest::TearDown();
  }
  // Moves the leaders along z, where a larger value is further ahead, and runs the frame in which
  // the label catches up.
  void PlaceAt(float player, float first, float second) {
    leaders_[0]->SetPosition({0, 0, player});
    leaders_[1]->SetPosition({0, 0, first});
    leaders_[2]->SetPosition({0, 0, second});
    Frame(kStandingsFrame);
  }

  engine::Transform* leaders_[3] = {};
  Team* teams_[3] = {};
  engine::Text* label_ = nullptr;
};

TEST_F(RacePositionLabelTest, ThePlaceCountsTheRacingLeadersAheadAndPopsWhenItChanges) {
  PlaceAt(10, 5, 8);
  EXPECT_EQ(label_->text, "1st");
  EXPECT_FLOAT_EQ(label_->transform().localScale().x, 1) << "the first place shown does not pop";
  PlaceAt(10, 12, 8);
  EXPECT_EQ(label_->text, "2nd");
  EXPECT_GT(label_->transform().localScale().x, 1) << "a new place pops";
  PlaceAt(10, 10, 8);
  EXPECT_EQ(label_->text, "1st") << "level with a rival is not behind it";
  // Rivals at 12 and 30 are both ahead of 1, which gives 3rd. With one of those teams switched off
  // a single rival is left, so the place becomes 2nd without the player having moved.
  PlaceAt(1, 12, 30);
  EXPECT_EQ(label_->text, "3rd");
  teams_[2]->gameObject().SetActive(false);
  Frame(kStandingsFrame);
  EXPECT_EQ(label_->text, "2nd") << "a team out of the race is not counted";
}

}  // namespace
}  // namespace game
