/*
 * Steps a bare test world frame by frame and checks what short visual effects leave behind:
 * feedback stickers, the rolling drum, day and night lighting, and the managers that exist once.
 * EffectsTest supplies the tweens, a time helper and a sticker builder, and the parameterised
 * suites derive from it to run one body over a table of cases. Objects that may vanish are held
 * through handles, which turn false once the object is destroyed. Components that need wiring are
 * built on inactive objects and switched on afterwards.
 */
#include <map>
#include <memory>
#include <string>

#include "match/level_manager.h"
#include "platform/render/lighting_setup.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_system.h"
#include "presentation/confetti_manager.h"
#include "presentation/feedback_manager.h"
#include "presentation/lighting_manager.h"
#include "presentation/rolling_drum.h"
#include "scene/world_fixture.h"

namespace game {
namespace {

// A hundredth of a second, so that the sticker's times come to whole numbers of frames.
constexpr double kFrame = 1.0 / 100;

class EffectsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::InstallTweens(world());
  }
  // Adds half a frame before the cast cuts the fraction off, so a quotient of 14.9999 runs 15
  // frames rather than 14.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  // Builds a sticker whose full size is 2, not 1, so a pop that ended at unit scale would be
  // caught. The pictures are named sticker0, sticker1 and so on, which lets a test tell which one
  // was picked.
  static engine::GameObject& Sticker(int pictures) {
    engine::GameObject& sticker = world().CreateObject("Great");
    // Kept inactive until the scale, the renderer and the picture list are in place; switched on
    // earlier, the manager would start with nothing to choose from.
    sticker.SetActive(false);
    sticker.transform().SetLocalScale({2, 2, 2});
    sticker.AddComponent<engine::SpriteRenderer>();
    auto* feedback = sticker.AddComponent<FeedbackManager>();
    for (int i = 0; i < pictures; ++i)
      feedback->feedbackSprites.push_back({"sticker" + std::to_string(i), std::make_shared<engine::Texture>()});
    sticker.SetActive(true);
    return sticker;
  }
};

TEST_F(EffectsTest, AStickerPopsInHoldsPopsOutAndIsGoneAfterOnePointZeroFiveSeconds) {
  // A handle, not a reference: the last check asks whether the object still exists, and a
  // reference to a destroyed object could not be used for that.
  engine::Handle<engine::GameObject> sticker = &Sticker(3);
  Frame(kFrame);
  EXPECT_LT(sticker->transform().localScale().x, 2.0f);
  // One frame of the pop has already run above, so it is taken off here to land on the pop's end.
  Wait(FeedbackManager::kPopSeconds - kFrame);
  EXPECT_FLOAT_EQ(sticker->transform().localScale().x, 2.0f);
  Wait(FeedbackManager::kHoldSeconds);
  EXPECT_FLOAT_EQ(sticker->transform().localScale().x, 2.0f) << "held at its size";
  // Two frames beyond the pop-out leave room for the tween to finish and the object to be removed.
  Wait(FeedbackManager::kPopSeconds + 2 * kFrame);
  EXPECT_FALSE(sticker) << "gone once popped out";
}

struct StickerOutcomeCase {
  const char* name;
  int winner;         // wonTeamID at the outcome; -1 for no outcome
  bool outcomeFirst;  // the outcome comes before the sticker, not while it shows
  bool shown;         // still on screen, at full size, halfway through its show
};

class StickerOutcomeTest : public EffectsTest, public ::testing::WithParamInterface<StickerOutcomeCase> {};

// The bridge cheers when it rolls over; a lost match shows its failed panel 1 s later,
// and a cheer under it reads as a fault.
TEST_P(StickerOutcomeTest, ACheerShowsUnlessTheMatchIsLost) {
  const StickerOutcomeCase& c = GetParam();
  LevelManager* match = world().CreateObject("LevelManager").AddComponent<LevelManager>();
  Frame(kFrame);
  // Team 0 is the player's, so a winner of 0 wins the game and 1 or 2 loses it. The winner is
  // written first, so it is already set when the match ends.
  const auto outcome = [&] {
    if (c.winner < 0) return;
    match->wonTeamID = c.winner;
    if (c.winner == 0)
      match->WinGame();
    else
      match->LoseGame();
  };
  if (c.outcomeFirst) outcome();
  engine::Handle<engine::GameObject> sticker = &Sticker(2);
  // Ends at full size, inside the hold. A sticker that survives must therefore still measure 2 one
  // frame later, whether or not the outcome comes in between.
  Wait(FeedbackManager::kPopSeconds);
  if (!c.outcomeFirst) outcome();
  Frame(kFrame);
  EXPECT_EQ(static_cast<bool>(sticker), c.shown);
  if (sticker) {
    EXPECT_FLOAT_EQ(sticker->transform().localScale().x, 2.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StickerOutcomeTest,
                         ::testing::Values(StickerOutcomeCase{"MatchGoesOn", -1, false, true},
                                           StickerOutcomeCase{"LostBeforeTheCheer", 2, true, false},
                                           StickerOutcomeCase{"LostDuringTheCheer", 1, false, false},
                                           StickerOutcomeCase{"WonDuringTheCheer", 0, false, true}),
                         [](const auto& info) { return info.param.name; });

// With 600 stickers and 3 pictures each is expected 200 times, and 141 to 259 passes. An even,
// independent pick strays by about 11.5 as its standard deviation, so the margin of 60 is over
// five of those and chance hardly ever fails the test.
TEST_F(EffectsTest, AStickerShowsEachOfItsPicturesAboutAsOften) {
  std::map<std::string, int> shown;
  constexpr int kStickers = 600;
  for (int i = 0; i < kStickers; ++i) {
    engine::GameObject& sticker = Sticker(3);
    Frame(kFrame);
    ++shown[sticker.GetComponent<engine::SpriteRenderer>()->sprite.name];
    // Removed at once, so the 600 stickers do not pile up in the world.
    world().DestroyImmediate(sticker);
  }
  // A picture that was never picked has no entry in the map, so the loop below would pass over it;
  // the size check catches that.
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& [picture, count] : shown) {
    EXPECT_GT(count, kStickers / 3 - 60) << picture;
    EXPECT_LT(count, kStickers / 3 + 60) << picture;
  }
}

struct DrumRollCase {
  const char* name;
  float travel;  // along the deck, world units
  engine::Vector3 up;  // where the drum's own up points afterwards
  bool drawnAllAlong = true;  // otherwise only the last frame is drawn, as when drawing starts
};

class DrumRollTest : public EffectsTest, public ::testing::WithParamInterface<DrumRollCase> {
 protected:
  // The test body leaves drawing switched on, so it is switched off before the base fixture takes
  // the world down.
  void TearDown() override {
    world().SetDrawsFrames(false);
    EffectsTest::TearDown();
  }
};

// A drum of radius 0.5 turns a quarter for every quarter of its round it travels, the way
// it rolls: forward tips its top forward, back tips it back.
TEST_P(DrumRollTest, TheDrumTurnsAsFarAsItTravels) {
  engine::GameObject& pushed = world().CreateObject("PushObject");
  engine::GameObject& look = world().CreateObject("Look", &pushed.transform());
  look.AddComponent<RollingDrum>()->radius = 0.5f;
  // With drawing off, the drum has to make up the whole distance on the one drawn frame at the end
  // and still point the same way.
  world().SetDrawsFrames(GetParam().drawnAllAlong);
  Frame(kFrame);
  constexpr int kSteps = 10;
  for (int i = 0; i < kSteps; ++i) {
    if (i == kSteps - 1) world().SetDrawsFrames(true);
    pushed.transform().SetPosition(pushed.transform().position() + engine::Vector3{0, 0, GetParam().travel / kSteps});
    Frame(kFrame);
  }
  const engine::Vector3 up = look.transform().up();
  EXPECT_NEAR(up.x, GetParam().up.x, 1e-3f);
  EXPECT_NEAR(up.y, GetParam().up.y, 1e-3f);
  EXPECT_NEAR(up.z, GetParam().up.z, 1e-3f);
}

// A quarter of the circumference, 2 * pi * 0.5 / 4, about 0.785. Divided by the radius this is
// 1.571 radians, or 90 degrees, which takes the drum's up from +y to +z.
constexpr float kQuarterRound = 3.14159265f * 0.5f / 2;
INSTANTIATE_TEST_SUITE_P(Travels, DrumRollTest,
                         ::testing::Values(DrumRollCase{"Standing", 0, {0, 1, 0}},
                                           DrumRollCase{"QuarterForward", kQuarterRound, {0, 0, 1}},
                                           DrumRollCase{"QuarterBack", -kQuarterRound, {0, 0, -1}},
                                           DrumRollCase{"HalfForward", 2 * kQuarterRound, {0, -1, 0}},
                                           DrumRollCase{"HalfForwardDrawnAtTheEnd", 2 * kQuarterRound, {0, -1, 0}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EffectsTest, EveryOptionButZeroIsNight) {
  engine::GameObject& stage = world().CreateObject("Stage");
  stage.SetActive(false);
  auto* lighting = stage.AddComponent<LightingManager>();
  lighting->day = world().CreateObject("Day").AddComponent<engine::LightingSetup>();
  lighting->night = world().CreateObject("Night").AddComponent<engine::LightingSetup>();
  lighting->root = &stage.transform();
  stage.SetActive(true);
  Frame(kFrame);
  EXPECT_EQ(engine::LightingSetup::Active(), lighting->day.Get()) << "day from the start";
  // Starts with a night option because day is already active, and puts 0 between night options so
  // the switch is seen going both ways.
  for (int option : {2, 1, -1, 0, 7}) {
    lighting->SetLighting(option);
    EXPECT_EQ(engine::LightingSetup::Active(), option == 0 ? lighting->day.Get() : lighting->night.Get()) << option;
  }
}

// The test adds no manager before asking for one, so the calls to Instance have to supply them.
// The later ones sit on objects of their own, and after a frame those whole objects are gone, not
// just their components.
TEST_F(EffectsTest, ASecondManagerGoesAndTheFirstStaysTheInstance) {
  ConfettiManager& first = ConfettiManager::Instance();
  ColorManager& firstColors = ColorManager::Instance();
  engine::Handle<engine::GameObject> second = &world().CreateObject("Another");
  second->AddComponent<ConfettiManager>();
  engine::Handle<engine::GameObject> secondColors = &world().CreateObject("AnotherColors");
  secondColors->AddComponent<ColorManager>();
  Frame(kFrame);
  EXPECT_FALSE(second);
  EXPECT_FALSE(secondColors);
  EXPECT_EQ(&ConfettiManager::Instance(), &first);
  EXPECT_EQ(&ColorManager::Instance(), &firstColors);
  EXPECT_EQ(first.gameObject().name(), "ConfettiManager");
}

}  // namespace
}  // namespace game
