#pragma once
#include <string>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

// The name-entry screen: asks for the player's name and keeps it in stored settings,
// then shows the opponents joining one by one and "Starting race" with running dots, and
// hands over to the finding-players scene.
class MenuManager : public engine::Component {
 public:
  static constexpr const char* kEnterNamePrompt = "Please enter your name";
  static constexpr const char* kStartingRace = "Starting race";
  static constexpr float kToggleDelay = 0.35f;
  static constexpr float kDotSeconds = 0.25f;
  // Opponents to wait for before the race starts; a valid name asks for this many.
  static constexpr int kOpponents = 3;
  static constexpr float kFirstJoinEarliest = 1.0f;
  static constexpr float kFirstJoinLatest = 1.5f;
  static constexpr float kJoinStepShortest = 0.5f;
  static constexpr float kJoinStepLongest = 1.1f;

  engine::Handle<engine::InputField> inputField;
  engine::Handle<engine::GameObject> goButton;
  engine::Handle<engine::GameObject> EnemyHolder;
  engine::Handle<engine::Text> loadingText;
  int activePlayers = 0;
  std::string dots;

  // Bound to the go button.
  void GoButton();
  void LoadScene();
  void AddPlayer(int playerId);
  void UpdateTextWithError(const std::string& message);

  void Start() override;

  ENGINE_FIELDS(inputField, goButton, EnemyHolder, loadingText);

 private:
  void ToggleButtons();
  void UpdateText();
  void UpdateTextForLoading();
  void ActivateNextPlayer();
  // Entries of rivals the level leaves out go: the screen joins only those who race.
  void LeaveOutAbsentRivals();
  static void Flip(engine::GameObject& object);

  std::string waitingText_;
  bool isNameTaken_ = false;
};

}  // namespace game
