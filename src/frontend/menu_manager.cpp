#include "frontend/menu_manager.h"

#include "characters/team.h"
#include "frontend/identity_ui.h"
#include "frontend/player_name.h"
#include "match/game_manager.h"
#include "match/level_plan.h"
#include "match/stored_level.h"
#include "platform/animation/animation.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/world.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "presentation/screen_trace.h"

namespace game {

namespace {
constexpr const char* kEnemyHolderName = "Enemy Holder";
// More than this many opponents shown and the race starts.
constexpr int kOpponentsBeforeStart = 2;
constexpr const char* kDot = ".";
constexpr const char* kFullDots = "...";
constexpr const char* kLoadingDots = "....";
}  // namespace

void MenuManager::Start() {
  engine::Time::SetTargetFrameRate(GameManager::kTargetFrameRate);
  if (inputField) inputField->SetText(StoredPlayerName());
  if (!EnemyHolder) EnemyHolder = &engine::World::Current().CreateObject(kEnemyHolderName);
  if (!engine::StoredSettings::HasKey(kLevelKey)) engine::StoredSettings::SetInt(kLevelKey, kFirstLevel);
  activePlayers = 0;
  if (loadingText) waitingText_ = loadingText->text;
  LeaveOutAbsentRivals();
  TracePanelShown("name_entry");
}

void MenuManager::GoButton() {
  // The name is taken once: a second quick press would flip the field and the button back
  // on while the wait runs, and ask for the rivals again.
  if (isNameTaken_) {
    TraceButtonPress("go", false);
    return;
  }
  const std::string typed = inputField ? inputField->text() : std::string();
  TraceButtonPress("go", !typed.empty());
  if (!typed.empty()) {
    isNameTaken_ = true;
    StorePlayerName(typed);
    // An earlier empty press left the prompt in the line that now tells the wait.
    if (loadingText) loadingText->text = waitingText_;
    engine::Trace::Event("name_chosen", {{"name", typed}, {"player", true}});
    Invoke("ToggleButtons", kToggleDelay, [this] { ToggleButtons(); });
    UpdateText();
    // Nothing else in the game brings the opponents in: a valid name asks for all of them.
    for (int opponent = 0; opponent < kOpponents; ++opponent) AddPlayer(opponent);
  } else if (loadingText) {
    loadingText->text = kEnterNamePrompt;
    Flip(loadingText->gameObject());
  }
  if (goButton)
    if (auto* animation = goButton->GetComponent<engine::Animation>()) animation->Play();
}

void MenuManager::ToggleButtons() {
  if (inputField) Flip(inputField->gameObject());
  if (goButton) Flip(*goButton);
  // Set outright, not flipped: an empty press may already have turned the label on, and a flip
  // would hide it.
  if (loadingText) loadingText->gameObject().SetActive(true);
}

void MenuManager::UpdateText() {
  dots += kDot;
  if (activePlayers > kOpponentsBeforeStart) {
    dots.clear();
    Invoke("UpdateTextForLoading", kDotSeconds, [this] { UpdateTextForLoading(); });
    return;
  }
  Invoke("UpdateText", kDotSeconds, [this] { UpdateText(); });
  if (dots == kFullDots) dots.clear();
}

// The text is written before a dot is added, so four calls show none, one, two and three dots; the
// fourth then loads the scene, 0.75 s after the first.
void MenuManager::UpdateTextForLoading() {
  if (loadingText) loadingText->text = kStartingRace + dots;
  dots += kDot;
  if (dots == kLoadingDots) {
    dots.clear();
    LoadScene();
    return;
  }
  Invoke("UpdateTextForLoading", kDotSeconds, [this] { UpdateTextForLoading(); });
}

// Each call draws its own numbers: opponent 0 joins after 1.5 to 2.6 s, opponent 2 after 2.5 to
// 4.8 s. The ranges overlap, so joins need not follow playerId.
void MenuManager::AddPlayer(int playerId) {
  engine::Random& random = engine::Random::Shared();
  const float first = random.Range(kFirstJoinEarliest, kFirstJoinLatest);
  const float step = random.Range(kJoinStepShortest, kJoinStepLongest);
  Invoke("ActivateNextPlayer", first + step * static_cast<float>(playerId + 1), [this] { ActivateNextPlayer(); });
}

// Shows the first child still hidden, whichever join fires. The count rises before the holder is
// checked, so the race starts even with no child to show.
void MenuManager::ActivateNextPlayer() {
  ++activePlayers;
  if (!EnemyHolder) return;
  for (int i = 0; i < EnemyHolder->childCount(); ++i) {
    engine::GameObject& entry = EnemyHolder->child(i);
    if (entry.activeSelf()) continue;
    entry.SetActive(true);
    return;
  }
}

void MenuManager::LoadScene() { engine::World::Current().LoadScene(GameManager::kFindingPlayersScene); }

void MenuManager::UpdateTextWithError(const std::string& message) {
  if (loadingText) loadingText->text = message;
}

void MenuManager::LeaveOutAbsentRivals() {
  if (!EnemyHolder) return;
  const int level = GameManager::Instance().currentLevel;
  for (int i = 0; i < EnemyHolder->childCount(); ++i) {
    engine::GameObject& entry = EnemyHolder->child(i);
    const IdentityUI* identity = entry.GetComponent<IdentityUI>();
    // Still counted as they join, so the wait lasts as long; only rivals who race are seen.
    if (identity && identity->rival > 0 && !level_plan::TeamRacesAt(level, identity->rival))
      engine::World::Current().Destroy(entry);
  }
}

void MenuManager::Flip(engine::GameObject& object) { object.SetActive(!object.activeSelf()); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MenuManager);
ENGINE_METHOD(game::MenuManager, GoButton);
