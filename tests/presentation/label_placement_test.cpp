#include "presentation/label_placement.h"

#include <gtest/gtest.h>

#include "heap_allocations.h"

namespace game::label_placement {
namespace {

// A portrait screen with the switches' corner kept clear at its top right.
constexpr Area kScreen{10, 10, 530, 950};
const std::vector<Area> kSwitches{{440, 780, 530, 950}};
constexpr float kGap = 4;

Box Label(float x, float y, bool pinned = false) { return Box{x, y, 40, 15, pinned}; }

bool Inside(const Box& box, const Area& area) {
  return box.left() >= area.left && box.right() <= area.right && box.bottom() >= area.bottom && box.top() <= area.top;
}
bool Apart(const Box& a, const Box& b) {
  return a.right() <= b.left() || b.right() <= a.left() || a.top() <= b.bottom() || b.top() <= a.bottom();
}
bool ClearOf(const Box& box, const Area& kept) {
  return box.right() <= kept.left || box.left() >= kept.right || box.top() <= kept.bottom || box.bottom() >= kept.top;
}

TEST(LabelPlacementTest, ALabelNearAnEdgeOrInTheSwitchesCornerComesBackOnScreenBesideWhereItWas) {
  struct Case {
    const char* where;
    Box label;
    Box placed;
  };
  for (const Case& c : {
           Case{"well inside", Label(270, 480), Label(270, 480)},
           Case{"past the left edge", Label(-20, 480), Label(50, 480)},
           Case{"past the right edge", Label(560, 300), Label(490, 300)},
           Case{"above the top", Label(200, 990), Label(200, 935)},
           Case{"below the bottom", Label(200, 0), Label(200, 25)},
           // Out of the corner the short way: left of the switches, not down the screen.
           Case{"under the switches", Label(480, 900), Label(396, 900)},
           Case{"past the top right corner", Label(600, 1000), Label(396, 935)},
       }) {
    std::vector<Box> boxes{c.label};
    Place(boxes, kScreen, kSwitches, kGap);
    EXPECT_FLOAT_EQ(boxes[0].x, c.placed.x) << c.where;
    EXPECT_FLOAT_EQ(boxes[0].y, c.placed.y) << c.where;
    EXPECT_TRUE(Inside(boxes[0], kScreen)) << c.where;
    EXPECT_TRUE(ClearOf(boxes[0], kSwitches[0])) << c.where;
  }
}

TEST(LabelPlacementTest, ARivalsLabelOnAnotherMovesUpOrAsideAndThePlayersNeverMoves) {
  struct Case {
    const char* where;
    std::vector<Box> labels;
    std::vector<Box> placed;
  };
  for (const Case& c : {
           Case{"apart already", {Label(270, 480, true), Label(100, 480)}, {Label(270, 480), Label(100, 480)}},
           Case{"rival on the player", {Label(270, 480, true), Label(280, 490)}, {Label(270, 480), Label(280, 514)}},
           Case{"rival just under the player",
                {Label(270, 480, true), Label(260, 470)},
                {Label(270, 480), Label(260, 514)}},
           Case{"two rivals on one another", {Label(100, 300), Label(110, 305)}, {Label(100, 300), Label(110, 334)}},
           // No room above at the top edge: aside instead.
           Case{"rival on a label at the top", {Label(300, 935), Label(310, 935)}, {Label(300, 935), Label(384, 935)}},
           // The player's count stays over its leader even under the switches.
           Case{"player under the switches", {Label(480, 900, true)}, {Label(480, 900)}},
       }) {
    std::vector<Box> boxes = c.labels;
    Place(boxes, kScreen, kSwitches, kGap);
    ASSERT_EQ(boxes.size(), c.placed.size()) << c.where;
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_FLOAT_EQ(boxes[i].x, c.placed[i].x) << c.where << " label " << i;
      EXPECT_FLOAT_EQ(boxes[i].y, c.placed[i].y) << c.where << " label " << i;
      EXPECT_TRUE(Inside(boxes[i], kScreen)) << c.where << " label " << i;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_TRUE(Apart(boxes[i], boxes[j])) << c.where;
  }
}

TEST(LabelPlacementTest, ACrowdOfLabelsInOnePlaceAllEndUpApartAndOnScreen) {
  std::vector<Box> boxes{Label(40, 940, true), Label(40, 940), Label(40, 940), Label(40, 940)};
  Place(boxes, kScreen, kSwitches, kGap);
  EXPECT_FLOAT_EQ(boxes[0].x, 50);
  EXPECT_FLOAT_EQ(boxes[0].y, 935);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(Inside(boxes[i], kScreen)) << i;
    EXPECT_TRUE(ClearOf(boxes[i], kSwitches[0])) << i;
    for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_TRUE(Apart(boxes[i], boxes[j])) << i << " " << j;
  }
}

// The match's interface on a 540x960 screen as the labels see it (y up): the band at the
// top that holds the progress bar, its stacked markers and the place, the level's pill
// hanging under it, the two switches at the top right and the tutorial line at the bottom.
constexpr Area kMatchScreen{16, 16, 524, 944};
constexpr Area kBand{0, 847, 540, 960};
constexpr Area kPill{170, 803, 370, 855};
constexpr Area kTutorial{35, 60, 505, 115};
const std::vector<Area> kMatchInterface{kBand, kPill, kTutorial, {447, 867, 522, 942}, {447, 782, 522, 857}};

TEST(LabelPlacementTest, ARivalsLabelOnTheInterfaceMovesOffItTheNearWay) {
  struct Case {
    const char* where;
    Box label;
    Box placed;
  };
  for (const Case& c : {
           Case{"under the bar, left of the pill", Label(100, 900), Label(100, 828)},
           // Below the band is the pill: past the pill too, not off to a far corner.
           Case{"under the bar, over the pill", Label(270, 900), Label(270, 784)},
           Case{"under the bar's end, over the pill's", Label(150, 870), Label(126, 828)},
           Case{"under the pill's left end", Label(200, 830), Label(126, 828)},
           // Aside to the right would sit on the vibration switch.
           Case{"under the pill's right end", Label(340, 830), Label(340, 784)},
           Case{"on the tutorial line", Label(270, 90), Label(270, 134)},
           Case{"under the tutorial line's end", Label(60, 70), Label(60, 134)},
           Case{"under the switches", Label(500, 800), Label(484, 763)},
       }) {
    std::vector<Box> boxes{c.label};
    Place(boxes, kMatchScreen, kMatchInterface, kGap);
    EXPECT_FLOAT_EQ(boxes[0].x, c.placed.x) << c.where;
    EXPECT_FLOAT_EQ(boxes[0].y, c.placed.y) << c.where;
    EXPECT_TRUE(Inside(boxes[0], kMatchScreen)) << c.where;
    for (const Area& kept : kMatchInterface) EXPECT_TRUE(ClearOf(boxes[0], kept)) << c.where;
  }
}

TEST(LabelPlacementTest, ThePlayersCountKeepsItsPlaceOverTheInterfaceAndRivalsMakeWayForBoth) {
  std::vector<Box> boxes{Label(270, 880, true), Label(270, 880), Label(270, 880)};
  Place(boxes, kMatchScreen, kMatchInterface, kGap);
  EXPECT_FLOAT_EQ(boxes[0].x, 270);
  EXPECT_FLOAT_EQ(boxes[0].y, 880);
  for (size_t i = 1; i < boxes.size(); ++i) {
    EXPECT_TRUE(Inside(boxes[i], kMatchScreen)) << i;
    for (const Area& kept : kMatchInterface) EXPECT_TRUE(ClearOf(boxes[i], kept)) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_TRUE(Apart(boxes[i], boxes[j])) << i << " " << j;
  }
}

// Wherever a label starts, even where the interface leaves no room near it, it ends on the
// screen; where a free place exists within reach it takes one.
TEST(LabelPlacementTest, ALabelAlwaysEndsOnTheScreen) {
  struct Case {
    const char* where;
    std::vector<Area> kept;
    Box label;
    bool free;
  };
  const std::vector<Area> allButAStripAtTheBottom{{0, 80, 540, 960}};
  const std::vector<Area> everything{{0, 0, 540, 960}};
  for (const Case& c : {
           Case{"far above the screen", kMatchInterface, Label(270, 2000), true},
           Case{"far left, below the screen", kMatchInterface, Label(-400, -300), true},
           Case{"the interface all over but a strip at the bottom", allButAStripAtTheBottom, Label(270, 500), true},
           Case{"the interface all over", everything, Label(270, 500), false},
       }) {
    std::vector<Box> boxes{c.label};
    Place(boxes, kMatchScreen, c.kept, kGap);
    EXPECT_TRUE(Inside(boxes[0], kMatchScreen)) << c.where;
    if (c.free) {
      for (const Area& kept : c.kept) EXPECT_TRUE(ClearOf(boxes[0], kept)) << c.where;
    }
  }
}

// A gap of a fraction of the screen is no round number: a label moved up exactly that gap
// off the tutorial line must count as clear of it, or it stays on the line.
TEST(LabelPlacementTest, ALabelMovedExactlyAGapAwayIsClearWhateverTheRounding) {
  constexpr Area kTallScreen{32, 32, 1048, 1888};
  const std::vector<Area> tutorial{{70, 120, 1010, 230}};
  std::vector<Box> boxes{Box{1474, 239, 211, 101}};
  Place(boxes, kTallScreen, tutorial, 10.8f);
  EXPECT_FLOAT_EQ(boxes[0].x, 837);
  EXPECT_NEAR(boxes[0].y, 341.8f, 0.001f);
}

TEST(LabelPlacementTest, ALabelBiggerThanTheScreenSitsInItsMiddle) {
  std::vector<Box> boxes{Box{0, 0, 600, 15}};
  Place(boxes, kScreen, {}, kGap);
  EXPECT_FLOAT_EQ(boxes[0].x, 270);
  EXPECT_FLOAT_EQ(boxes[0].y, 25);
}

TEST(LabelPlacementTest, PlacingAgainInKeptRoomAllocatesNothingAndPlacesAlike) {
  SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED();
  // Crowded enough that labels move and the search tries several places.
  const std::vector<Box> wanted{Label(270, 480, true), Label(280, 485), Label(260, 475), Label(480, 900)};
  Room room;
  std::vector<Box> first = wanted;
  Place(first, kScreen, kSwitches, kGap, room);
  std::vector<Box> again = wanted;
  const std::size_t before = test_support::HeapAllocations();
  Place(again, kScreen, kSwitches, kGap, room);
  EXPECT_EQ(test_support::HeapAllocations() - before, 0u);
  std::vector<Box> fresh = wanted;
  Place(fresh, kScreen, kSwitches, kGap);
  for (size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_FLOAT_EQ(again[i].x, fresh[i].x) << i;
    EXPECT_FLOAT_EQ(again[i].y, fresh[i].y) << i;
  }
}

}  // namespace
}  // namespace game::label_placement
