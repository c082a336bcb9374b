#include "presentation/label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::label_placement {

namespace {
// Moving down costs more than up or aside: a label below its leader would sit on the crowd.
constexpr float kDownCost = 3;
// Each round tries the places next to whatever blocks the best places of the round before;
// two rounds free a label wedged between a neighbour and an edge or a corner.
constexpr int kRounds = 3;

Box Clamped(Box box, const Area& area) {
  const float minX = area.left + box.halfWidth, maxX = area.right - box.halfWidth;
  const float minY = area.bottom + box.halfHeight, maxY = area.top - box.halfHeight;
  box.x = minX > maxX ? (area.left + area.right) / 2 : std::clamp(box.x, minX, maxX);
  box.y = minY > maxY ? (area.bottom + area.top) / 2 : std::clamp(box.y, minY, maxY);
  return box;
}

bool Overlaps(const Box& box, const Area& other, float gap) {
  return box.left() < other.right + gap && box.right() > other.left - gap && box.bottom() < other.top + gap &&
         box.top() > other.bottom - gap;
}

Area AreaOf(const Box& box) { return {box.left(), box.bottom(), box.right(), box.top()}; }

float Cost(const Box& from, const Box& to) {
  const float dy = to.y - from.y;
  return std::abs(to.x - from.x) + (dy < 0 ? -dy * kDownCost : dy);
}

}  // namespace

void Place(std::vector<Box>& boxes, const Area& area, const std::vector<Area>& keptClear, float gap) {
  Room room;
  Place(boxes, area, keptClear, gap, room);
}

void Place(std::vector<Box>& boxes, const Area& area, const std::vector<Area>& keptClear, float gap, Room& room) {
  std::vector<Area>& taken = room.taken;
  std::vector<Area>& blockers = room.blockers;
  std::vector<Box>& tried = room.tried;
  std::vector<Box>& next = room.next;
  taken.assign(keptClear.begin(), keptClear.end());
  for (Box& box : boxes) {
    const Box wanted = Clamped(box, area);
    if (box.pinned) {
      box = wanted;
      taken.push_back(AreaOf(box));
      continue;
    }
    const auto blocking = [&](const Box& at) {
      blockers.clear();
      for (const Area& other : taken)
        if (Overlaps(at, other, gap)) blockers.push_back(other);
      return !blockers.empty();
    };
    Box best = wanted;
    float bestCost = std::numeric_limits<float>::infinity();
    tried.assign(1, wanted);
    for (int round = 0; round < kRounds && !std::isfinite(bestCost); ++round) {
      next.clear();
      for (const Box& at : tried) {
        if (!blocking(at)) {
          if (Cost(wanted, at) < bestCost) bestCost = Cost(wanted, at), best = at;
          continue;
        }
        for (const Area& other : blockers) {
          Box up = at, down = at, leftOf = at, rightOf = at;
          up.y = other.top + gap + at.halfHeight;
          down.y = other.bottom - gap - at.halfHeight;
          leftOf.x = other.left - gap - at.halfWidth;
          rightOf.x = other.right + gap + at.halfWidth;
          for (const Box& moved : {up, down, leftOf, rightOf}) next.push_back(Clamped(moved, area));
        }
      }
      tried.swap(next);
      // The free places of this round's last step count too.
      for (const Box& at : tried)
        if (!blocking(at) && Cost(wanted, at) < bestCost) bestCost = Cost(wanted, at), best = at;
    }
    box = best;
    taken.push_back(AreaOf(box));
  }
}

}  // namespace game::label_placement
