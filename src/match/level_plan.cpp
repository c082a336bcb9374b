#include "match/level_plan.h"

namespace game::level_plan {

bool TeamRacesAt(int level, int team) {
  if (level == kPlayerAloneLevel) return team == kPlayerTeamId;
  if (level == kOneRivalLevel) return team <= kFirstRival;
  return true;
}

std::vector<int> BridgeCapacitiesFor(int level, engine::Random& random) {
  if (level == kPlayerAloneLevel) return kPlayerAloneBridges;
  if (level == kOneRivalLevel) return kOneRivalBridges;
  if (level == kLastFixedLevel) return kThirdLevelBridges;
  std::vector<int> capacities;
  // The bound is drawn afresh before every entry; with a floor of two entries this gives
  // two or three entries with equal chance.
  while (static_cast<int>(capacities.size()) < random.RangeInclusive(kFewestRandomBridgeFloors, kMostRandomBridgeFloors))
    capacities.push_back(random.RangeInclusive(kFewestRandomPushers, kMostRandomPushers));
  return capacities;
}

int OpeningBatchFor(int level) {
  if (level <= kPlayerAloneLevel) return kPlayerAloneOpeningBatch;
  if (level == kOneRivalLevel) return kOneRivalOpeningBatch;
  return kFullOpeningBatch;
}

std::vector<int> OpeningTeamsFor(int level, const std::vector<int>& matchTeams) {
  std::vector<int> racing;
  for (int team : matchTeams)
    if (TeamRacesAt(level, team)) racing.push_back(team);
  return racing;
}

}  // namespace game::level_plan
