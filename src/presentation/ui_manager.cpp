/*
 * Turns the match's outcome into an end panel and the panel's button into a scene change. Start
 * subscribes to the level manager's won, lost and draw events; each handler starts a routine that
 * waits its delay and then shows its panel. The two button handlers share one press flag and,
 * after a short delay, load the finding-players scene. The coin bar and the device check stand
 * apart from this flow.
 */
#include "presentation/ui_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include "match/game_manager.h"
#include "match/level_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/singleton.h"
#include "platform/ui/gui.h"
#include "platform/ui/slider.h"
#include "platform/ui/system_info.h"
#include "platform/ui/text.h"
#include "presentation/screen_trace.h"

namespace game {

namespace {
// Phones with a notch, by model identifier.
constexpr std::array<std::string_view, 10> kNotchedModels{
    "iPhone10,6", "iPhone10,8", "iPhone11,8", "iPhone11,2", "iPhone11,4",
    "iPhone11,6", "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone12,8",
};

// A panel that is not assigned is skipped, and no trace is written for it.
void Show(const engine::Handle<engine::GameObject>& panel, const char* traceName) {
  if (!panel) return;
  panel->SetActive(true);
  TracePanelShown(traceName);
}
}  // namespace

UIManager& UIManager::Instance() { return *engine::Singleton<UIManager>::GetOrCreate("Canvas"); }

void UIManager::Awake() {
  // An instance that fails the claim stops here and does not offer its confetti to the match.
  if (!engine::Singleton<UIManager>::Claim(*this)) return;
  // A shower already set on the match is kept.
  if (LevelManager* match = LevelManager::Find(); match && !match->confettiShower) match->confettiShower = confettiShower;
}

void UIManager::Start() {
  LevelManager& match = LevelManager::Instance();
  match.GameWonEvent().Subscribe(*this, [this] { _ActivateLevelCompletePanel(); });
  match.GameLostEvent().Subscribe(*this, [this] { _ActivateLevelFailedPanel(); });
  match.GameDrawEvent().Subscribe(*this, [this] { _ActivateLevelDrawPanel(); });
}

void UIManager::OnDestroy() { engine::Singleton<UIManager>::Release(*this); }

void UIManager::OnGUI() { engine::GUI::depth = 0; }

void UIManager::UpdateCoinUI(int currentCoins, int targetCoins) {
  // With no target and no coins the bar stays empty rather than dividing zero by zero.
  const float fill = targetCoins == 0 && currentCoins == 0
                         ? 0.0f
                         : std::clamp(static_cast<float>(currentCoins) / static_cast<float>(targetCoins), 0.0f, 1.0f);
  // The bar is clamped while the text shows the raw count: 5 of 20 coins fill 0.25, and 30 of 20
  // fill 1 but still read 30.
  if (coinSlider) coinSlider->SetValue(fill);
  if (coinCountText) coinCountText->text = std::to_string(currentCoins);
}

engine::Routine UIManager::ActivateLevelCompletePanel(float delayTime) {
  co_await engine::WaitForSeconds{delayTime};
  Show(levelCompletePanel, "level_complete");
  // Looked up after the wait, not before it, and tested for null, so the panel still shows when
  // there is no level manager by then.
  LevelManager* match = LevelManager::Find();
  if (match && match->confettiShower) {
    match->confettiShower->SetActive(true);
    TraceConfetti("level_complete");
  }
}

engine::Routine UIManager::ActivateLevelFailedPanel(float delayTime) {
  co_await engine::WaitForSeconds{delayTime};
  Show(levelFailedPanel, "level_failed");
}

engine::Routine UIManager::ActivateLevelDrawPanel(float delayTime) {
  co_await engine::WaitForSeconds{delayTime};
  Show(levelDrawPanel, "level_draw");
}

// The event handlers are plain calls, so these wrappers start the routines with the fixed delays.
void UIManager::_ActivateLevelCompletePanel() { StartRoutine(ActivateLevelCompletePanel(kLevelCompleteDelay)); }
void UIManager::_ActivateLevelFailedPanel() { StartRoutine(ActivateLevelFailedPanel(kLevelFailedDelay)); }
void UIManager::_ActivateLevelDrawPanel() { StartRoutine(ActivateLevelDrawPanel(kLevelDrawDelay)); }

bool UIManager::TakeButtonPress(const char* button) {
  const bool acts = !isContinueButtonPressed;
  // Set on every press and not cleared here, so a press on one button also blocks the other for as
  // long as this instance lives.
  isContinueButtonPressed = true;
  // Refused presses are traced too, with acts false.
  TraceButtonPress(button, acts);
  return acts;
}

void UIManager::OnTapToContinue() {
  if (!TakeButtonPress("continue")) return;
  // The flag is already set during this delay, so a second tap cannot queue another load.
  Invoke("LoadNextLevel", kSceneChangeDelay, [this] { LoadNextLevel(); });
}

void UIManager::OnTapToRetry() {
  if (!TakeButtonPress("retry")) return;
  Invoke("LoadCurrentLevel", kSceneChangeDelay, [this] { LoadCurrentLevel(); });
}

void UIManager::LoadNextLevel() {
  GameManager& run = GameManager::Instance();
  // Called before the scene load is asked for. This call is the one difference from retry, which
  // loads the same scene without it.
  run.LevelPassed();
  run.LoadFindingPlayersScene();
}

void UIManager::LoadCurrentLevel() { GameManager::Instance().LoadFindingPlayersScene(); }

bool UIManager::IsXGenDevice() { return IsXGenDevice(engine::SystemInfo::deviceModel()); }

bool UIManager::IsXGenDevice(std::string_view model) {
  // Compares whole identifiers, so "iPhone12,10" does not match "iPhone12,1".
  return std::find(kNotchedModels.begin(), kNotchedModels.end(), model) != kNotchedModels.end();
}

void UIManager::UpdateForDevice() {
  if (!IsXGenDevice()) return;
  // Adds to the current value, so it should run once per camera: a view of 60 becomes 65, and a
  // second call would make it 70.
  if (engine::Camera* camera = engine::Camera::main()) camera->fieldOfView += kNotchFieldOfViewWidening;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::UIManager);
ENGINE_METHOD(game::UIManager, OnTapToContinue);
ENGINE_METHOD(game::UIManager, OnTapToRetry);
