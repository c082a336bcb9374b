#pragma once

namespace game {

// Team ids count from the player's 0. The project names one follower layer per team,
// "Follower0" to "Follower7": a team with a larger id would have no layer for its crowd.
inline constexpr int kLastTeamId = 7;
inline constexpr int kPlayerTeamId = 0;

}  // namespace game
