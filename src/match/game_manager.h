#pragma once
#include <optional>
#include <vector>

#include "match/rival_identity.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace game {

// Carries the whole run: the stored level number, the frame-rate request and the switch
// between the finding-players scene and the match scene. Lives on a scene object that
// survives scene loads; its creation picks the first playable scene.
class GameManager : public engine::Component {
 public:
  static constexpr int kFindingPlayersScene = 1;
  static constexpr int kGameScene = 2;
  static constexpr int kTargetFrameRate = 60;

  // The live instance; made on a new "GameManager" object (which loads a scene at once)
  // when there is none.
  static GameManager& Instance();

  int currentLevel = 0;

  // Raised by the finding-players screen when the player asks for opponents. Subscribe
  // with the owning component so nothing of a scene that is gone is ever called.
  engine::Event& SearchEvent() { return search_; }

  int GetLevel();
  void SetLevel(int level);
  void LevelPassed();
  // The rivals found for the coming match, by team id: every screen that shows a rival
  // before the match shows the same one. The first identity kept for a team stays until
  // the next search begins (the finding-players scene loaded for a new match); later
  // ones for it are answered with it. Null for a team none was kept for.
  const RivalIdentity* FoundRival(int teamId) const;
  RivalIdentity KeepRival(int teamId, RivalIdentity drawn);
  // Starts a new search: the rivals found so far are forgotten.
  void LoadFindingPlayersScene();
  void LoadGameScene();
  // Game time stands still while the game is hidden.
  void OnHideGame(bool isGameShown);

  void Awake() override;
  void OnDestroy() override;
  // The game starts here: the tuning asset must be published by now or by this scene.
  void CheckBuilt(engine::FieldReader& reader) const;

 private:
  engine::Event search_;
  std::vector<std::optional<RivalIdentity>> rivals_;
};

}  // namespace game
