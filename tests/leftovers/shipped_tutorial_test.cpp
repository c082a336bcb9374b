// The shipped match carries the tutorial overlay, and the end of a won or lost match
// really reaches it.
#include <vector>

#include "leftovers/tutorial_manager.h"
#include "match/shipped_match_fixture.h"

namespace game {
namespace {

constexpr int kBootScene = 0;
constexpr double kFrame = 1.0 / 60;

enum class Outcome { Won, Lost, Draw };

// The draw row is the contrast: without it, an overlay that hid at every end of a match would
// pass.
struct TutorialCase {
  Outcome outcome;
  bool hidden;
};

class ShippedTutorialTest : public ShippedMatchTest, public testing::WithParamInterface<TutorialCase> {};

TEST_P(ShippedTutorialTest, TheMatchsOverlayHidesWhenTheMatchIsWonOrLost) {
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  // The boot scene only leads on to the match, and these two frames give it time to do so; the
  // next line confirms the arrival.
  Frames(2, kFrame);
  ASSERT_EQ(world().activeSceneIndex(), GameManager::kGameScene);
  const std::vector<TutorialManager*> tutorials = world().FindObjectsOfType<TutorialManager>();
  ASSERT_EQ(tutorials.size(), 1u) << "the match holds one tutorial overlay";
  const engine::Handle<engine::GameObject> popup = tutorials[0]->tutorialPopup;
  ASSERT_TRUE(popup);
  ASSERT_TRUE(tutorials[0]->tutorialText);
  // This needs the popup and all its parents to be active, so the player really has it on screen
  // before the outcome.
  EXPECT_TRUE(popup->activeInHierarchy()) << "shown while the match runs";

  LevelManager& match = *LevelManager::Find();
  switch (GetParam().outcome) {
    case Outcome::Won: match.WinGame(); break;
    case Outcome::Lost: match.LoseGame(); break;
    case Outcome::Draw: match.DrawGame(); break;
  }
  Frame(kFrame);
  // Here the popup's own flag is read, so a parent that was switched off would not pass for a
  // hidden popup.
  EXPECT_EQ(popup->activeSelf(), !GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ShippedTutorialTest,
                         testing::Values(TutorialCase{Outcome::Won, true}, TutorialCase{Outcome::Lost, true},
                                         TutorialCase{Outcome::Draw, false}));

}  // namespace
}  // namespace game
