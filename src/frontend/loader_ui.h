#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/sprite.h"

namespace game {

// The search button of the finding-players screen: the first press raises the search,
// shows "Finding...", then "Loading...", then loads the match.
class LoaderUI : public engine::Component {
 public:
  static constexpr float kSearchSeconds = 5.0f;
  static constexpr float kLoadingSeconds = 1.0f;
  static constexpr const char* kFindingText = "Finding...";
  static constexpr const char* kLoadingText = "Loading...";

  // May be absent: the search and the load still happen.
  engine::Handle<engine::GameObject> searchButton;
  engine::SpriteRef findingSprite;
  engine::SpriteRef foundSprite;
  bool isContinueButtonPressed = false;

  // Bound to the search button; only the first press acts.
  void OnSearchPlayers();
  void PlayersFound();
  void LoadGame();

  ENGINE_FIELDS(searchButton, findingSprite, foundSprite);

 private:
  void ShowButton(const char* text, const engine::SpriteRef& picture);
};

}  // namespace game
