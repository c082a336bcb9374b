#pragma once
#include <string>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/data/fields.h"

namespace game {

// A crowd beyond this is more than a phone moves and draws (the shipped limit is 200).
inline constexpr int kMostFollowers = 1000;

// Names of the stored-settings keys the game uses.
struct StaticKeys {
  std::string levelCount;
  std::string gemCount;
  std::string playerName;

  ENGINE_FIELDS(levelCount, gemCount, playerName);
};

// The designers' shared tuning asset, loaded once from assets/settings/GameSettings.json and
// read by every part of the game through Settings::s.
struct GameSettings {
  bool debugMode = false;
  // When on, every free human carries one team's colour and only that team may pick it up.
  bool colorCodedCollectibles = false;
  // World units a tower's next stacking point rises per stacked human.
  float runnerStackShoulderHeight = 0;
  // Seconds between two blocker humans leaving a closed bridge.
  float blockerPusherDropPeriod = 0;
  // Most followers a team leads; a full crowd walks past free humans (left out of the
  // asset: no limit). A player who never climbs could otherwise gather thousands, more
  // than a phone moves and draws at 60 frames a second.
  int crowdLimit = 0;
  std::vector<std::string> failOutcomeText;
  std::vector<std::string> winOutcomeText;
  engine::TemplateRef runnerPrefab;
  // Entry i is the colour of team i; it needs one entry per team id in play.
  std::vector<engine::Color> teamColors;
  std::vector<engine::Color> leaderColors;
  engine::Color activatedPusherColor;
  engine::Color inactivePusherColor;
  engine::TemplateRef collectParticle;
  engine::TemplateRef collectiblePrefab;
  engine::TemplateRef collectibleSelfParticle;
  engine::TemplateRef feedbackPrefab;
  StaticKeys staticKeys;

  ENGINE_FIELDS(debugMode, colorCodedCollectibles, runnerStackShoulderHeight, blockerPusherDropPeriod,
                crowdLimit, failOutcomeText, winOutcomeText, runnerPrefab, teamColors, leaderColors, activatedPusherColor,
                inactivePusherColor, collectParticle, collectiblePrefab, collectibleSelfParticle,
                feedbackPrefab, staticKeys);
  // A crowd limit of 0 or less would let no team gather a single follower.
  ENGINE_FIELD_RANGES((runnerStackShoulderHeight, 0.01f, 10.0f), (blockerPusherDropPeriod, 0.01f, 60.0f),
                      (crowdLimit, 1, kMostFollowers));
};

}  // namespace game
