/*
 * Recounts the player's place each frame from the leaders' z and rewrites the text only when the
 * place changes. A change also restarts a timer, from which the scale of the pop is worked out.
 */
#include "presentation/race_position_label.h"

#include "characters/leader.h"
#include "characters/team.h"
#include "match/match_state.h"
#include "platform/base/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"

namespace game {

std::string RacePositionLabel::Ordinal(int place) {
  const int lastTwo = place % 100;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" in every hundred: 112 gives 12 here and stays "112th", while 122
  // becomes "122nd".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (place % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(place) + suffix;
}

int RacePositionLabel::PlaceOfPlayer() {
  const MatchState& match = MatchState::Instance();
  const Team* player = match.playerTeam.Get();
  // Zero means no place; LateUpdate turns it into an empty text.
  if (!player || !player->leader) return 0;
  const float playerAlong = player->leader->transform().position().z;
  int place = 1;
  for (const engine::Handle<Team>& handle : match.teams) {
    const Team* team = handle.Get();
    if (!team || team == player || !team->leader || !team->gameObject().activeInHierarchy()) continue;
    if (team->leader->transform().position().z > playerAlong) ++place;
  }
  return place;
}

void RacePositionLabel::LateUpdate() {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  const int place = PlaceOfPlayer();
  sincePop_ += engine::Time::deltaTime();
  if (place != shown_) {
    // The first place to show, or one after a blank, appears without a pop.
    if (shown_ != 0) sincePop_ = 0;
    shown_ = place;
    label->text = place > 0 ? Ordinal(place) : std::string{};
  }
  // Falls in a straight line from popScale to 1: with 1.5 over 0.35 seconds, the scale is 1.25
  // after 0.175 seconds.
  const float pop = sincePop_ < popSeconds ? 1 + (popScale - 1) * (1 - sincePop_ / popSeconds) : 1;
  transform().SetLocalScale({pop, pop, 1});
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RacePositionLabel);
