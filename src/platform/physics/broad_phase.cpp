#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine::physics_detail {
namespace {

// About three humans wide: most boxes fall in one or two cells.
constexpr float kCellSize = 2.0f;
// Boxes spanning more cells than this are few and large; they go to a grid of their own.
constexpr int64_t kMaxCellsPerBox = 27;
// A static box spanning more cells than this (a floor reaching far past the race) is
// checked against every box with a body instead of filling the large grid.
constexpr int64_t kMaxCellsPerLargeBox = 4096;
constexpr int kCellBits = 21;
constexpr int64_t kCellOffset = int64_t{1} << (kCellBits - 1);
constexpr int64_t kCellLimit = (int64_t{1} << kCellBits) - 1;

// A cell holds a few humans of a crowd or two at a time: about a dozen boxes.
constexpr size_t kBoxesPerCellReserved = 16;
constexpr size_t kGroupsPerCellReserved = 4;

enum GridOf : uint8_t { kNoGrid = 0, kSmallGrid = 1, kLargeGrid = 2 };
enum UseOf : uint8_t { kUnused = 0, kStatic = 1, kWithBody = 2 };
// Few enough cells for the grids, for the large grid only, or too many for either.
enum SpanOf : uint8_t { kFewCells = 0, kManyCells = 1, kTooManyCells = 2 };

// Cells closer to the origin than this lie inside the grid, and their floats are whole
// numbers an int64 holds exactly.
constexpr float kInnerCells = static_cast<float>(kCellOffset - 1);

int64_t CellOf(float coordinate) {
  // Scaling by a power of two is exact, so this equals a division by the cell size.
  const float scaled = coordinate * (1.0f / kCellSize);
  if (std::fabs(scaled) < kInnerCells) {
    // The floor, without a library call: truncate toward zero, then step down below zero.
    int64_t cell = static_cast<int64_t>(scaled);
    if (static_cast<float>(cell) > scaled) --cell;
    return cell + kCellOffset;
  }
  // A NaN would make the cast below undefined; colliders refuse such shapes already.
  if (std::isnan(coordinate)) return kCellOffset;
  const float cell = std::floor(scaled);
  return std::clamp<int64_t>(static_cast<int64_t>(std::clamp(cell, -1e9f, 1e9f)) + kCellOffset, 0, kCellLimit);
}
static_assert(kCellSize == 2.0f, "CellOf multiplies by the inverse cell size, exact only for powers of two");

uint64_t Key(int64_t x, int64_t y, int64_t z) {
  return (static_cast<uint64_t>(x) << (2 * kCellBits)) | (static_cast<uint64_t>(y) << kCellBits) |
         static_cast<uint64_t>(z);
}

CellRange RangeOf(const Aabb& box) {
  return {{CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z)},
          {CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)}};
}

// Each span is tested first: the product of three spans across the whole grid overflows
// 64 bits.
bool SpansAtMost(const CellRange& r, int64_t cells) {
  const int64_t spanX = r.hi[0] - r.lo[0] + 1, spanY = r.hi[1] - r.lo[1] + 1, spanZ = r.hi[2] - r.lo[2] + 1;
  return spanX <= cells && spanY <= cells && spanZ <= cells && spanX * spanY * spanZ <= cells;
}

template <class Entry>
void AddEntries(uint32_t box, const CellRange& r, std::vector<Entry>& to) {
  for (int64_t x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int64_t y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int64_t z = r.lo[2]; z <= r.hi[2]; ++z) to.push_back({Key(x, y, z), box});
}

// Boxes of one group have filters alike, so whether two groups may pair is asked once.
uint64_t GroupOf(const PairFilter& filter) {
  const uint64_t layer = filter.layerBit == 0 ? 32 : std::countr_zero(filter.layerBit);
  return (layer << 33) | (uint64_t{filter.collidesWith} << 1) | (filter.hasBody ? 1 : 0);
}

void FindGroupEnds(const std::vector<uint32_t>& boxes, const std::vector<uint64_t>& groupOf,
                   std::vector<uint32_t>& ends) {
  ends.clear();
  for (uint32_t i = 1; i <= boxes.size(); ++i)
    if (i == boxes.size() || groupOf[boxes[i]] != groupOf[boxes[i - 1]]) ends.push_back(i);
}

// Field by field: the filter's padding holds no value.
bool SameFilter(const PairFilter& a, const PairFilter& b) {
  return a.layerBit == b.layerBit && a.collidesWith == b.collidesWith && a.hasBody == b.hasBody && a.inUse == b.inUse;
}

// The first cell both boxes share: a pair is reported only there, so it comes out once.
uint64_t FirstSharedCell(const CellRange& a, const CellRange& b) {
  return Key(std::max(a.lo[0], b.lo[0]), std::max(a.lo[1], b.lo[1]), std::max(a.lo[2], b.lo[2]));
}

}  // namespace

void BroadPhase::CellIndex::Reset(size_t cells) {
  int bits = 4;
  while ((size_t{1} << bits) < 2 * cells) ++bits;
  // The table only grows: steps with a few cells more or less keep it.
  if ((size_t{1} << bits) > slots.size() || ++round == 0) {
    slots.assign(std::max(size_t{1} << bits, slots.size()), CellRun{});
    round = 1;
  }
  shift = 64 - std::countr_zero(slots.size());
}

uint32_t BroadPhase::CellIndex::SlotOf(uint64_t cell) const {
  const uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
  // Fibonacci hashing spreads neighbouring cells over the table.
  uint32_t slot = static_cast<uint32_t>((cell * 0x9E3779B97F4A7C15ull) >> shift);
  while (slots[slot].round == round && slots[slot].cell != cell) slot = (slot + 1) & mask;
  return slot;
}

const BroadPhase::CellRun* BroadPhase::CellIndex::Find(uint64_t cell) const {
  const CellRun& run = slots[SlotOf(cell)];
  return run.round == round ? &run : nullptr;
}

void BroadPhase::CellIndex::Build(const Grid& grid) {
  Reset(grid.size());
  for (uint32_t start = 0; start < grid.size();) {
    uint32_t end = start + 1;
    while (end < grid.size() && grid[end].cell == grid[start].cell) ++end;
    slots[SlotOf(grid[start].cell)] = {grid[start].cell, start, end - start, round};
    start = end;
  }
}

void BroadPhase::Regrid() {
  for (Grid* grid : {&smallGrid_, &largeGrid_}) {
    const uint8_t which = grid == &smallGrid_ ? kSmallGrid : kLargeGrid;
    bool touched = false;
    for (const uint32_t i : changed_) touched = touched || heldIn_[i] == which || wantedIn_[i] == which;
    if (!touched) continue;
    std::erase_if(*grid, [&](const CellEntry& entry) {
      return heldIn_[entry.box] == which && wantedIn_[entry.box] != which;
    });
    freshEntries_.clear();
    for (const uint32_t i : changed_)
      if (wantedIn_[i] == which) AddEntries(i, ranges_[i], freshEntries_);
    std::sort(freshEntries_.begin(), freshEntries_.end(), CellThenBox{});
    const auto middle = grid->insert(grid->end(), freshEntries_.begin(), freshEntries_.end());
    std::inplace_merge(grid->begin(), middle, grid->end(), CellThenBox{});
    (which == kSmallGrid ? smallIndex_ : largeIndex_).Build(*grid);
    ++staticVersion_;
  }
}

uint32_t BroadPhase::MovingCellPlaces::Home(uint64_t cell) const {
  return static_cast<uint32_t>((cell * 0x9E3779B97F4A7C15ull) >> shift);
}

uint32_t* BroadPhase::MovingCellPlaces::Find(uint64_t cell) {
  if (slots.empty()) return nullptr;
  const uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
  for (uint32_t slot = Home(cell);; slot = (slot + 1) & mask) {
    if (slots[slot].cell == cell) return &slots[slot].place;
    if (slots[slot].cell == kFree) return nullptr;
  }
}

std::pair<uint32_t*, bool> BroadPhase::MovingCellPlaces::Insert(uint64_t cell, uint32_t place) {
  if (2 * (used + 1) > slots.size()) Grow();
  const uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
  uint32_t slot = Home(cell);
  for (; slots[slot].cell != kFree; slot = (slot + 1) & mask)
    if (slots[slot].cell == cell) return {&slots[slot].place, false};
  slots[slot] = {cell, place};
  ++used;
  return {&slots[slot].place, true};
}

void BroadPhase::MovingCellPlaces::Erase(uint64_t cell) {
  const uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
  uint32_t hole = Home(cell);
  while (slots[hole].cell != cell) hole = (hole + 1) & mask;
  slots[hole].cell = kFree;
  --used;
  // Later cells of the same probe run move back into the hole, so no search stops early.
  for (uint32_t next = (hole + 1) & mask; slots[next].cell != kFree; next = (next + 1) & mask) {
    const uint32_t home = Home(slots[next].cell);
    const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (homeAfterHole) continue;
    slots[hole] = slots[next];
    slots[next].cell = kFree;
    hole = next;
  }
}

void BroadPhase::MovingCellPlaces::Grow() {
  std::vector<Slot> old = std::move(slots);
  const size_t size = std::max<size_t>(64, 2 * old.size());
  slots.assign(size, Slot{});
  shift = 64 - std::countr_zero(size);
  used = 0;
  for (const Slot& slot : old)
    if (slot.cell != kFree) Insert(slot.cell, slot.place);
}

void BroadPhase::AddMoving(uint32_t box, const CellRange& r, uint64_t group) {
  movingGroup_[box] = group;
  for (int64_t x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int64_t y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int64_t z = r.lo[2]; z <= r.hi[2]; ++z) {
        const uint64_t cell = Key(x, y, z);
        const auto [at, added] = movingCellAt_.Insert(cell, static_cast<uint32_t>(movingCells_.size()));
        if (added) {
          if (spareCells_.empty()) {
            // Room for a crowd's worth of a cell at once, so a cell that fills up again
            // later rarely has to grow.
            MovingCell& fresh = movingCells_.emplace_back();
            fresh.boxes.reserve(kBoxesPerCellReserved);
            fresh.groupEnds.reserve(kGroupsPerCellReserved);
          } else {
            movingCells_.push_back(std::move(spareCells_.back()));
            spareCells_.pop_back();
            MovingCell& reused = movingCells_.back();
            reused.boxes.clear();
            reused.groupEnds.clear();
            reused.smallFirst = reused.smallCount = reused.largeFirst = reused.largeCount = 0;
            reused.staticVersion = 0;
            reused.pairsKept = false;
          }
          movingCells_.back().cell = cell;
        }
        MovingCell& moving = movingCells_[*at];
        moving.pairsKept = false;
        const auto place = std::upper_bound(moving.boxes.begin(), moving.boxes.end(), group,
                                            [&](uint64_t g, uint32_t other) { return g < movingGroup_[other]; });
        moving.boxes.insert(place, box);
        FindGroupEnds(moving.boxes, movingGroup_, moving.groupEnds);
      }
  isMoving_[box] = 1;
  movingRange_[box] = r;
}

void BroadPhase::RemoveMoving(uint32_t box) {
  const CellRange& r = movingRange_[box];
  for (int64_t x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int64_t y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int64_t z = r.lo[2]; z <= r.hi[2]; ++z) {
        const uint64_t cell = Key(x, y, z);
        const uint32_t place = *movingCellAt_.Find(cell);
        std::vector<uint32_t>& inCell = movingCells_[place].boxes;
        inCell.erase(std::find(inCell.begin(), inCell.end(), box));
        movingCells_[place].pairsKept = false;
        if (!inCell.empty()) {
          FindGroupEnds(inCell, movingGroup_, movingCells_[place].groupEnds);
          continue;
        }
        // The last cell takes the emptied one's place; the emptied one is kept for later.
        movingCellAt_.Erase(cell);
        if (place + 1 != movingCells_.size()) {
          std::swap(movingCells_[place], movingCells_.back());
          *movingCellAt_.Find(movingCells_[place].cell) = place;
        }
        spareCells_.push_back(std::move(movingCells_.back()));
        movingCells_.pop_back();
      }
  isMoving_[box] = 0;
}

void BroadPhase::FindCellPairs(MovingCell& moving, const std::vector<Aabb>& boxes,
                               const std::vector<PairFilter>& filters) {
  // Two moving boxes whose groups may pair.
  const auto tryMoving = [&](std::vector<CellPair>& found, uint64_t cell, uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    if (Overlaps(boxes[a], boxes[b]) && FirstSharedCell(ranges_[a], ranges_[b]) == cell) found.push_back({a, b});
  };
  // A moving box against a static one whose filters may pair: the filters are asked once
  // for a whole group of moving boxes, in the order of the boxes' places, as a pair is.
  const auto meetsStatic = [&](uint64_t cell, uint32_t box, uint32_t still) {
    const uint32_t a = std::min(box, still), b = std::max(box, still);
    return Overlaps(boxes[a], boxes[b]) && FirstSharedCell(ranges_[a], ranges_[b]) == cell;
  };
  const uint64_t cell = moving.cell;
  // Into this call's lists, after the cells before it.
  std::vector<CellPair>& found = keptPairs_[current_];
  std::vector<LargePair>& foundLarge = keptLargePairs_[current_];
  const size_t first = found.size(), firstLarge = foundLarge.size();
  const uint32_t* const inCell = moving.boxes.data();
  const CellEntry* const smallFirst = smallGrid_.data() + moving.smallFirst;
  const CellEntry* const smallLast = smallFirst + moving.smallCount;
  const CellEntry* const bigFirst = largeGrid_.data() + moving.largeFirst;
  const CellEntry* const bigLast = bigFirst + moving.largeCount;
  const std::vector<uint32_t>& ends = moving.groupEnds;
  for (size_t g = 0, start = 0; g < ends.size(); start = ends[g++]) {
    const PairFilter& filter = filters[inCell[start]];
    if (MayPair(filter, filter))
      for (uint32_t i = start; i < ends[g]; ++i)
        for (uint32_t j = i + 1; j < ends[g]; ++j) tryMoving(found, cell, inCell[i], inCell[j]);
    for (size_t h = g + 1; h < ends.size(); ++h) {
      const uint32_t otherStart = ends[h - 1];
      if (!MayPair(filter, filters[inCell[otherStart]])) continue;
      for (uint32_t i = start; i < ends[g]; ++i)
        for (uint32_t j = otherStart; j < ends[h]; ++j) tryMoving(found, cell, inCell[i], inCell[j]);
    }
    for (auto s = smallFirst; s != smallLast; ++s) {
      const bool boxFirst = MayPair(filter, filters[s->box]), stillFirst = MayPair(filters[s->box], filter);
      if (!boxFirst && !stillFirst) continue;
      for (uint32_t i = start; i < ends[g]; ++i) {
        const uint32_t box = inCell[i];
        if ((box < s->box ? boxFirst : stillFirst) && meetsStatic(cell, box, s->box))
          found.push_back({std::min(box, s->box), std::max(box, s->box)});
      }
    }
    for (auto s = bigFirst; s != bigLast; ++s) {
      const bool boxFirst = MayPair(filter, filters[s->box]), stillFirst = MayPair(filters[s->box], filter);
      if (!boxFirst && !stillFirst) continue;
      for (uint32_t i = start; i < ends[g]; ++i) {
        const uint32_t box = inCell[i];
        if ((box < s->box ? boxFirst : stillFirst) && meetsStatic(cell, box, s->box))
          foundLarge.push_back({s->box, box});
      }
    }
  }
  std::sort(found.begin() + first, found.end(),
            [](const CellPair& x, const CellPair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  moving.keptFirst = static_cast<uint32_t>(first);
  moving.keptCount = static_cast<uint32_t>(found.size() - first);
  moving.keptLargeFirst = static_cast<uint32_t>(firstLarge);
  moving.keptLargeCount = static_cast<uint32_t>(foundLarge.size() - firstLarge);
  moving.pairsKept = true;
}

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, const std::vector<PairFilter>& filters,
                           std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  pairs.clear();
  large_.clear();
  withBody_.clear();
  largeWithBody_.clear();
  changed_.clear();
  isLarge_.assign(boxes.size(), 0);
  ranges_.resize(boxes.size());
  const size_t known = std::max(boxes.size(), heldIn_.size());
  heldIn_.resize(known, kNoGrid);
  wantedIn_.assign(known, kNoGrid);
  lastUse_.resize(known, kUnused);
  spans_.resize(known, kFewCells);
  lastBoxes_.resize(known);
  isMoving_.resize(known, 0);
  movingRange_.resize(known);
  movingGroup_.resize(known);
  boxMoved_.assign(boxes.size(), 0);
  // A cell's pairs are kept while its boxes and every filter stay as they were.
  bool filtersKept = lastFilters_.size() == filters.size();
  for (size_t i = 0; filtersKept && i < filters.size(); ++i) filtersKept = SameFilter(filters[i], lastFilters_[i]);
  lastFilters_.assign(filters.begin(), filters.end());
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    const Aabb& box = boxes[i];
    const bool isStatic = filters[i].inUse && !filters[i].hasBody;
    // Most of the stage: a static box held in a grid that stands still stays where it is,
    // with the cells, span and last box it had.
    if (isStatic && heldIn_[i] != kNoGrid && std::memcmp(&lastBoxes_[i], &box, sizeof box) == 0) {
      wantedIn_[i] = heldIn_[i];
      if (spans_[i] != kFewCells) isLarge_[i] = 1;
      continue;
    }
    // Most of a settled crowd: a box with a body that kept its box and its filter stays
    // filed under the cells it had.
    if (filters[i].hasBody && filters[i].inUse && isMoving_[i] && lastUse_[i] == kWithBody &&
        std::memcmp(&lastBoxes_[i], &box, sizeof box) == 0 && movingGroup_[i] == GroupOf(filters[i])) {
      withBody_.push_back(i);
      continue;
    }
    bool wantsMoving = false;
    if (filters[i].inUse) {
      if (filters[i].hasBody) withBody_.push_back(i);
      // A box that stood still keeps the cells it had: most of the stage, and most of a
      // crowd that has settled.
      // Compared bit for bit: cheaper than six float compares, and a box equal in bits
      // gives the same cells.
      const bool sameBox = lastUse_[i] != kUnused && std::memcmp(&lastBoxes_[i], &box, sizeof box) == 0;
      const bool stoodStill = isStatic && lastUse_[i] == kStatic && sameBox;
      if (!sameBox) {
        ranges_[i] = RangeOf(box);
        spans_[i] = SpansAtMost(ranges_[i], kMaxCellsPerBox)        ? kFewCells
                    : SpansAtMost(ranges_[i], kMaxCellsPerLargeBox) ? kManyCells
                                                                    : kTooManyCells;
      }
      const CellRange& r = ranges_[i];
      const bool small = spans_[i] == kFewCells;
      if (!small) isLarge_[i] = 1;
      if (stoodStill && small) {
        wantedIn_[i] = kSmallGrid;
      } else if (stoodStill && spans_[i] == kManyCells) {
        wantedIn_[i] = kLargeGrid;
      } else if (!small) {
        large_.push_back(i);
        if (filters[i].hasBody) largeWithBody_.push_back(i);
      } else {
        // Boxes with a body, and static ones on the move, which meet only boxes with a body.
        const uint64_t group = GroupOf(filters[i]);
        // A box filed under its cells is filed under them still while it keeps its box.
        if (isMoving_[i] && (movingGroup_[i] != group || (!sameBox && !(movingRange_[i] == r)))) RemoveMoving(i);
        if (!isMoving_[i]) AddMoving(i, r, group);
        wantsMoving = true;
      }
    }
    if (isMoving_[i] && !wantsMoving) RemoveMoving(i);
    if (wantedIn_[i] != heldIn_[i]) changed_.push_back(i);
    const uint8_t use = !filters[i].inUse ? kUnused : isStatic ? kStatic : kWithBody;
    boxMoved_[i] = use != lastUse_[i] || std::memcmp(&lastBoxes_[i], &box, sizeof box) != 0;
    lastUse_[i] = use;
    lastBoxes_[i] = box;
  }
  for (uint32_t i = static_cast<uint32_t>(boxes.size()); i < known; ++i) {
    if (heldIn_[i] != kNoGrid) changed_.push_back(i);
    if (isMoving_[i]) RemoveMoving(i);
  }
  // Most of the stage stands still: only the static boxes that moved, came or went are
  // taken out of their sorted grid and put back.
  if (!changed_.empty()) {
    Regrid();
    for (const uint32_t i : changed_) heldIn_[i] = wantedIn_[i];
  }
  heldIn_.resize(boxes.size());
  lastUse_.resize(boxes.size());
  spans_.resize(boxes.size());
  lastBoxes_.resize(boxes.size());
  isMoving_.resize(boxes.size());
  movingRange_.resize(boxes.size());
  movingGroup_.resize(boxes.size());
  // Two static boxes never meet, so only cells holding a body are looked at: its boxes
  // against each other and against the static boxes of the same cell.
  largePairs_.clear();
  pairRuns_.clear();
  const auto runIn = [](const Grid& grid, const CellIndex& index, uint64_t cell, uint32_t& first, uint32_t& count) {
    const CellRun* run = grid.empty() ? nullptr : index.Find(cell);
    first = run ? run->first : 0;
    count = run ? run->count : 0;
  };
  // Kept pairs move from the last call's lists into this call's, so both keep their room.
  const int last = current_;
  current_ ^= 1;
  std::vector<CellPair>& found = keptPairs_[current_];
  std::vector<LargePair>& foundLarge = keptLargePairs_[current_];
  found.clear();
  foundLarge.clear();
  for (uint32_t place = 0; place < movingCells_.size(); ++place) {
    MovingCell& moving = movingCells_[place];
    const uint64_t cell = moving.cell;
    if (moving.staticVersion != staticVersion_) {
      runIn(smallGrid_, smallIndex_, cell, moving.smallFirst, moving.smallCount);
      runIn(largeGrid_, largeIndex_, cell, moving.largeFirst, moving.largeCount);
      moving.staticVersion = staticVersion_;
      moving.pairsKept = false;
    }
    // Most cells of a settled crowd: the same boxes, boxes and filters give the same pairs.
    bool kept = moving.pairsKept && filtersKept;
    for (const uint32_t box : moving.boxes) kept = kept && !boxMoved_[box];
    if (kept) {
      const auto from = keptPairs_[last].begin() + moving.keptFirst;
      const auto fromLarge = keptLargePairs_[last].begin() + moving.keptLargeFirst;
      moving.keptFirst = static_cast<uint32_t>(found.size());
      moving.keptLargeFirst = static_cast<uint32_t>(foundLarge.size());
      found.insert(found.end(), from, from + moving.keptCount);
      foundLarge.insert(foundLarge.end(), fromLarge, fromLarge + moving.keptLargeCount);
    } else {
      FindCellPairs(moving, boxes, filters);
    }
    if (moving.keptCount > 0) pairRuns_.push_back({cell, moving.keptFirst, moving.keptCount});
  }
  largePairs_.assign(foundLarge.begin(), foundLarge.end());
  // Cell by cell, then by box: the order of one sorted grid of every box. Each cell's
  // pairs are in order already, and each cell comes once.
  std::sort(pairRuns_.begin(), pairRuns_.end(), [](const PairRun& x, const PairRun& y) { return x.cell < y.cell; });
  for (const PairRun& run : pairRuns_)
    for (uint32_t i = run.first; i < run.first + run.count; ++i) pairs.emplace_back(found[i].a, found[i].b);

  // Large boxes come after, each in rising order with the boxes it meets, later ones with
  // a body included; they are mostly the static stage, which can meet only boxes with a
  // body. The large grid found those among the small boxes with a body.
  const auto meets = [&](uint32_t big, uint32_t other) {
    const uint32_t a = std::min(big, other), b = std::max(big, other);
    return MayPair(filters[a], filters[b]) && Overlaps(boxes[a], boxes[b]);
  };
  if (!largeWithBody_.empty())
    for (uint32_t i = 0; i < heldIn_.size(); ++i) {
      if (heldIn_[i] != kLargeGrid) continue;
      for (const uint32_t other : largeWithBody_)
        if (other > i && meets(i, other)) largePairs_.push_back({i, other});
    }
  std::sort(largePairs_.begin(), largePairs_.end(), [](const LargePair& x, const LargePair& y) {
    return x.large != y.large ? x.large < y.large : x.other < y.other;
  });
  const auto emit = [&](uint32_t big, uint32_t other) { pairs.emplace_back(std::min(big, other), std::max(big, other)); };
  auto gridded = largePairs_.cbegin();
  const auto emitGriddedBefore = [&](uint32_t limit) {
    for (; gridded != largePairs_.cend() && gridded->large < limit; ++gridded) emit(gridded->large, gridded->other);
  };
  for (const uint32_t big : large_) {
    emitGriddedBefore(big);
    const auto pairLarge = [&](uint32_t other) {
      if (other == big || (isLarge_[other] && other < big)) return;
      if (meets(big, other)) emit(big, other);
    };
    if (filters[big].hasBody) {
      for (uint32_t other = 0; other < boxes.size(); ++other)
        if (filters[other].inUse) pairLarge(other);
    } else {
      for (const uint32_t other : withBody_) pairLarge(other);
    }
  }
  emitGriddedBefore(static_cast<uint32_t>(boxes.size()));
}

}  // namespace engine::physics_detail
