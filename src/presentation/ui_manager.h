#pragma once
#include <string_view>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The match's screen interface: the end panel that fits the outcome, each after its
// delay (the level complete one with the confetti shower), and the panel buttons, which
// lead back through the finding-players scene. Also a coin bar and the notched-phone
// check. One per match scene.
class UIManager : public engine::Component {
 public:
  static constexpr float kLevelCompleteDelay = 3.5f;
  static constexpr float kLevelFailedDelay = 1.0f;
  static constexpr float kLevelDrawDelay = 1.0f;
  // Lets the button's press show before the scene goes.
  static constexpr float kSceneChangeDelay = 0.3f;
  static constexpr float kNotchFieldOfViewWidening = 5.0f;

  // The live instance; made on a new "Canvas" object when there is none.
  static UIManager& Instance();

  engine::Handle<engine::GameObject> levelCompletePanel;
  engine::Handle<engine::GameObject> levelFailedPanel;
  engine::Handle<engine::GameObject> levelDrawPanel;
  engine::Handle<engine::Slider> coinSlider;
  engine::Handle<engine::Text> coinCountText;
  // Set by the first press of either panel button; later presses do nothing.
  bool isContinueButtonPressed = false;
  // The shower that comes with this interface; handed to the match when its scene names
  // none, so the interface can be placed as one piece.
  engine::Handle<engine::GameObject> confettiShower;

  void UpdateCoinUI(int currentCoins, int targetCoins);

  engine::Routine ActivateLevelCompletePanel(float delayTime);
  engine::Routine ActivateLevelFailedPanel(float delayTime);
  engine::Routine ActivateLevelDrawPanel(float delayTime);
  void _ActivateLevelCompletePanel();
  void _ActivateLevelFailedPanel();
  void _ActivateLevelDrawPanel();

  // Bound to the level complete panel's button.
  void OnTapToContinue();
  // Bound to the failed and draw panels' buttons.
  void OnTapToRetry();
  void LoadNextLevel();
  void LoadCurrentLevel();

  static bool IsXGenDevice();
  static bool IsXGenDevice(std::string_view model);
  void UpdateForDevice();

  void Awake() override;
  void Start() override;
  void OnGUI() override;
  void OnDestroy() override;

  ENGINE_FIELDS(levelCompletePanel, levelFailedPanel, levelDrawPanel, coinSlider, coinCountText,
                confettiShower);

 private:
  // The first press acts; true when this one does.
  bool TakeButtonPress(const char* button);
};

}  // namespace game
