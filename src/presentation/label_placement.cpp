#include "presentation/label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::label_placement {

namespace {
// Moving down costs more than up or aside: a label below its leader would sit on the crowd.
constexpr float kDownCost = 3;
// Each round tries the places next to whatever blocks the places of the round before; a
// few rounds free a label wedged between a neighbour and an edge, a corner or the interface.
constexpr int kRounds = 3;
// A place set exactly a gap away from what it moved off counts as clear of it, whatever the
// rounding of its centre and half size (screen pixels).
constexpr float kRounding = 0.01f;

Box Clamped(Box box, const Area& area) {
  const float minX = area.left + box.halfWidth, maxX = area.right - box.halfWidth;
  const float minY = area.bottom + box.halfHeight, maxY = area.top - box.halfHeight;
  box.x = minX > maxX ? (area.left + area.right) / 2 : std::clamp(box.x, minX, maxX);
  box.y = minY > maxY ? (area.bottom + area.top) / 2 : std::clamp(box.y, minY, maxY);
  return box;
}

bool Overlaps(const Box& box, const Area& other, float gap) {
  gap -= kRounding;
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
    // Every round is searched, not only up to the first free place: a place two steps away
    // (down off the interface's band, then aside of a pill under it) can cost less than the
    // one free place a single step finds (down past both).
    for (int round = 0; round < kRounds; ++round) {
      next.clear();
      for (const Box& at : tried) {
        if (Cost(wanted, at) >= bestCost) continue;
        if (!blocking(at)) {
          bestCost = Cost(wanted, at), best = at;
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
      // Copied, not swapped: each list keeps its own room from one placement to the next.
      tried.assign(next.begin(), next.end());
    }
    // The free places of the last round's step count too.
    for (const Box& at : tried)
      if (Cost(wanted, at) < bestCost && !blocking(at)) bestCost = Cost(wanted, at), best = at;
    box = best;
    taken.push_back(AreaOf(box));
  }
}

}  // namespace game::label_placement
