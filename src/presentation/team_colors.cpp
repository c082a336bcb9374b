/*
 * Looks up a team's colour in the settings list, wrapping the id into range.
 */
#include "presentation/team_colors.h"

#include "match/settings.h"

namespace game {

engine::Color TeamColor(int teamId) {
  const GameSettings* settings = Settings::s;
  if (!settings || settings->teamColors.empty()) return engine::Color::white();
  const int n = static_cast<int>(settings->teamColors.size());
  // The second modulo lifts negative ids: with n = 4, id -1 gives 3.
  return settings->teamColors[static_cast<size_t>(((teamId % n) + n) % n)];
}

}  // namespace game
