#pragma once
#include <vector>

#include "match/team_ids.h"
#include "platform/base/math/random.h"

namespace game {

// What a level is made of, for every folder to read: which teams race, how many bridge
// floors and pushers it has, and the free humans the first floor opens with. These are
// rules of the game, not tuning, so they are constants here rather than designer data.
namespace level_plan {

// The first match is the player's alone, with one bridge floor, to learn the game; the
// second adds the first rival; from the third on every team of the match races.
inline constexpr int kPlayerAloneLevel = 1;
inline constexpr int kOneRivalLevel = 2;
inline constexpr int kLastFixedLevel = 3;
inline constexpr int kFirstRival = 1;

// Pushers per bridge for the fixed levels; one entry per bridge floor.
inline const std::vector<int> kPlayerAloneBridges{4};
inline const std::vector<int> kOneRivalBridges{6, 6};
inline const std::vector<int> kThirdLevelBridges{8, 8};
// After the fixed levels: this many bridge floors (both ends drawn alike) ...
inline constexpr int kFewestRandomBridgeFloors = 2;
inline constexpr int kMostRandomBridgeFloors = 3;
// ... each needing this many pushers, both ends included.
inline constexpr int kFewestRandomPushers = 6;
inline constexpr int kMostRandomPushers = 19;

// Free humans the first floor opens with: the player alone, with one rival, every team.
inline constexpr int kPlayerAloneOpeningBatch = 3;
inline constexpr int kOneRivalOpeningBatch = 5;
inline constexpr int kFullOpeningBatch = 8;

// Whether the team with this id races at the level (the others are left out of it).
bool TeamRacesAt(int level, int team);

// The pushers each bridge needs, entry i for bridge floor i; the count of entries is the
// count of bridge floors. Past the fixed levels this draws from `random`.
std::vector<int> BridgeCapacitiesFor(int level, engine::Random& random);

// How many free humans the first floor opens with at the level.
int OpeningBatchFor(int level);
// The teams the first floor's opening batch is for: those of `matchTeams` (ids) that race.
std::vector<int> OpeningTeamsFor(int level, const std::vector<int>& matchTeams);

}  // namespace level_plan
}  // namespace game
