#pragma once
#include <array>
#include <optional>
#include <vector>

#include "match/match_events.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "presentation/overtake_watch.h"

namespace game {

// What the player hears and feels of the race beyond the outcome: each moment of the
// player's team gets its clip, the bridge opening, the top of the wall and a new floor a
// firm tap, a bump into a closed drum a thud, and a rival passing the player a sting.
// Moments that come in streams (pushers, humans thrown up) sound at most once per
// repeatSeconds, so a big crowd is not a drum roll.
class MatchFeedback : public engine::Component {
 public:
  float repeatSeconds = 0.1f;
  float bumpSeconds = 1;
  // How far (along the race) a rival must be past the player's leader to count as ahead,
  // or behind it to count as behind: leaders side by side do not flicker.
  float overtakeMargin = 1;
  float overtakenSeconds = 2;

  void Start() override;
  void Update() override;

  ENGINE_FIELDS(repeatSeconds, bumpSeconds, overtakeMargin, overtakenSeconds);
  ENGINE_FIELD_RANGES((repeatSeconds, 0.0f, 10.0f), (bumpSeconds, 0.0f, 60.0f), (overtakeMargin, 0.0f, 100.0f), (overtakenSeconds, 0.0f, 60.0f));

 private:
  void OnMatchEvent(const MatchEvent& event);
  void OnBump();
  bool Due(double& lastTime, float interval) const;

  // Game time of a moment that never sounded: whatever interval, it is due.
  static constexpr double kLongAgo = -1e9;
  std::array<double, kMatchEventKinds> lastPlayed_{};
  double lastBump_ = kLongAgo;
  double lastOvertaken_ = kLongAgo;
  std::optional<OvertakeWatch> overtakes_;  // made with the margin before the first frame
  std::vector<std::optional<float>> leads_;  // kept from frame to frame: no allocation a frame
  bool subscribed_ = false;
};

}  // namespace game
