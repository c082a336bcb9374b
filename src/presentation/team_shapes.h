#pragma once
#include <string>

namespace game {

// With the colour-blind setting on, every team also carries a shape (on its leader's tag,
// its pads, its bridge and its progress marker), so no team is told apart by colour
// alone. The choice is kept in stored settings.
namespace team_shapes {

inline constexpr const char* kSettingKey = "TeamShapes";

// The team's shape as a text symbol: circle, triangle, square, diamond, then round again.
std::string ShapeOf(int teamId);
bool Shown();
void SetShown(bool shown);

}  // namespace team_shapes

}  // namespace game
