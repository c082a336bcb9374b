#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"

namespace engine {
class Animator;
}

namespace game {

// A tutorial overlay for a delivery task (arrows over a house and a restaurant, a pop-up,
// a line of instructions). The race raises none of its order steps, so here it only hides
// its arrows and pop-up when a match is won or lost.
class TutorialManager : public engine::Component {
 public:
  bool tutorialComplete = false;
  engine::Handle<engine::GameObject> tutorialPopup;
  engine::Handle<engine::GameObject> restaurantArrow;
  engine::Handle<engine::GameObject> houseArrow;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Text> tutorialText;

  void Start() override;

  ENGINE_FIELDS(tutorialComplete, tutorialPopup, restaurantArrow, houseArrow, tutorialText);

 private:
  void OnGameEnded();
};

}  // namespace game
