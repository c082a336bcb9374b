/*
 * Runs the way from a button press to the match as a chain of timed calls. OnSearchPlayers raises
 * the search event and schedules PlayersFound, which schedules LoadGame, so the scene loads about
 * 5 + 1 = 6 seconds after the press. Nothing here resets isContinueButtonPressed, so one instance
 * runs the chain once.
 */
#include "frontend/loader_ui.h"

#include "match/game_manager.h"
#include "platform/base/trace.h"
#include "platform/scene/method_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/screen_trace.h"

namespace game {

void LoaderUI::OnSearchPlayers() {
  // Traced before the flag changes, so the first press passes true and later ones false.
  TraceButtonPress("search", !isContinueButtonPressed);
  if (isContinueButtonPressed) return;
  isContinueButtonPressed = true;
  GameManager::Instance().SearchEvent().Invoke();
  ShowButton(kFindingText, findingSprite);
  Invoke("PlayersFound", kSearchSeconds, [this] { PlayersFound(); });
}

void LoaderUI::PlayersFound() {
  engine::Trace::Event("players_found");
  ShowButton(kLoadingText, foundSprite);
  Invoke("LoadGame", kLoadingSeconds, [this] { LoadGame(); });
}

void LoaderUI::LoadGame() { GameManager::Instance().LoadGameScene(); }

void LoaderUI::ShowButton(const char* text, const engine::SpriteRef& picture) {
  if (!searchButton) return;
  if (auto* label = searchButton->GetComponentInChildren<engine::Text>(true)) label->text = text;
  if (auto* image = searchButton->GetComponent<engine::Image>(); image && picture) image->sprite = picture;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LoaderUI);
ENGINE_METHOD(game::LoaderUI, OnSearchPlayers);
