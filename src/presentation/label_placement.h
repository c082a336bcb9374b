#pragma once
#include <vector>

namespace game {

// Where labels over the stage go on the screen so each one reads: inside the usable area,
// out of the corners the interface keeps for itself, and off one another. Screen pixels,
// y up. Labels are placed in order; a pinned label (the player's) is only kept on screen,
// never moved for the others, and a later label that would sit on an earlier one, or on a
// kept corner, moves up or aside, down only when nothing else is free.
namespace label_placement {

struct Box {
  float x = 0, y = 0;  // centre
  float halfWidth = 0, halfHeight = 0;
  bool pinned = false;

  float left() const { return x - halfWidth; }
  float right() const { return x + halfWidth; }
  float bottom() const { return y - halfHeight; }
  float top() const { return y + halfHeight; }
};

struct Area {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// The lists a placement works in, kept by a caller that places every frame so that a
// frame allocates nothing once they have grown.
struct Room {
  std::vector<Area> taken;
  std::vector<Area> blockers;
  std::vector<Box> tried;
  std::vector<Box> next;
};

// Moves the boxes in place. `gap` is the room kept between two labels.
void Place(std::vector<Box>& boxes, const Area& area, const std::vector<Area>& keptClear, float gap, Room& room);
void Place(std::vector<Box>& boxes, const Area& area, const std::vector<Area>& keptClear, float gap);

}  // namespace label_placement
}  // namespace game
