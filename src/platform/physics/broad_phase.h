#pragma once
// Candidate pairs from bounding boxes in time close to linear in their number: boxes are
// binned into a uniform grid; static boxes that span many cells (floors, walls) are binned
// into a grid of their own, and the rare boxes too large even for that, or with a body,
// are checked against every box instead (every box with a body, for a static one). Every
// grid is kept from step to step and only the boxes that changed cells are put back: the
// static stage seldom moves, and a body crosses into another cell every few dozen steps.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/shape_geometry.h"

namespace engine::physics_detail {

// What rules a pair out before its boxes are compared: two shapes without a body never
// meet, nor do layers the collision matrix keeps apart.
struct PairFilter {
  uint32_t layerBit = 0;        // the box's layer; 0 for a layer outside the matrix, which meets every layer
  uint32_t collidesWith = ~0u;  // the layers it meets
  bool hasBody = false;
  // Off for a place that holds no shape this step; its box is not read.
  bool inUse = true;

  friend bool MayPair(const PairFilter& a, const PairFilter& b) {
    return (a.hasBody || b.hasBody) && (a.layerBit == 0 || b.layerBit == 0 || (a.collidesWith & b.layerBit) != 0);
  }
};

// The grid cells a box spans, lowest and highest on each axis.
struct CellRange {
  int64_t lo[3];
  int64_t hi[3];
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

class BroadPhase {
 public:
  // Every overlapping pair once that the filters allow, lower index first, in an order fixed
  // by the input: the same pairs, in the same order, as without filters less those ruled out.
  void FindPairs(const std::vector<Aabb>& boxes, const std::vector<PairFilter>& filters,
                 std::vector<std::pair<uint32_t, uint32_t>>& pairs);

 private:
  struct CellEntry {
    uint64_t cell;
    uint32_t box;
  };
  struct CellThenBox {
    bool operator()(const CellEntry& a, const CellEntry& b) const {
      return a.cell != b.cell ? a.cell < b.cell : a.box < b.box;
    }
  };
  // A pair found in a cell, kept with that cell's other pairs.
  struct CellPair {
    uint32_t a, b;
  };
  // Where a cell's pairs lie in this call's kept pairs.
  struct PairRun {
    uint64_t cell;
    uint32_t first, count;
  };

  // A box of the large grid against a box with a body that shares one of its cells.
  struct LargePair {
    uint32_t large, other;
  };
  using Grid = std::vector<CellEntry>;  // sorted by cell, then box
  // A cell holding moving boxes, with the runs of the static grids' entries in it, kept
  // until the static grids change.
  struct MovingCell {
    uint64_t cell = 0;
    // Grouped by filter, so groups that never meet (a crowd's own layer) are passed over
    // without a look at their boxes; otherwise in no particular order, as the pairs are
    // sorted after.
    std::vector<uint32_t> boxes;
    std::vector<uint32_t> groupEnds;  // where each group of boxes ends
    uint32_t smallFirst = 0, smallCount = 0;
    uint32_t largeFirst = 0, largeCount = 0;
    uint64_t staticVersion = 0;  // of the static grids, when the runs were looked up
    // Where the last call left the pairs found in the cell, in order, and those with the
    // large grid's boxes (in keptPairs_ and keptLargePairs_), kept while nothing they were
    // found from changes: the cell's boxes, their boxes, the filters and the static grids.
    uint32_t keptFirst = 0, keptCount = 0;
    uint32_t keptLargeFirst = 0, keptLargeCount = 0;
    bool pairsKept = false;
  };
  // Where a cell's run of entries lies in a list grouped by cell: open addressing over at
  // least twice as many slots as cells, so a step finds each cell without sorting. A slot
  // is in use when it carries the index's current round, so starting afresh clears nothing.
  struct CellRun {
    uint64_t cell = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t round = 0;
  };
  struct CellIndex {
    std::vector<CellRun> slots;
    int shift = 64;
    uint32_t round = 0;
    // Empties the index, with room for this many cells.
    void Reset(size_t cells);
    // The slot of the cell, or the free slot where it goes.
    uint32_t SlotOf(uint64_t cell) const;
    const CellRun* Find(uint64_t cell) const;
    // Indexes the runs of a grid sorted by cell.
    void Build(const Grid& grid);
  };

  // Where each cell holding moving boxes sits in movingCells_: open addressing with linear
  // probing, so filing a box under a new cell and emptying one allocate nothing once the
  // table is as large as the busiest step has needed.
  struct MovingCellPlaces {
    static constexpr uint64_t kFree = ~uint64_t{0};  // no cell key has all 64 bits set
    struct Slot {
      uint64_t cell = kFree;
      uint32_t place = 0;
    };
    std::vector<Slot> slots;
    size_t used = 0;
    int shift = 64;
    uint32_t Home(uint64_t cell) const;
    // The place of the cell, or nullptr.
    uint32_t* Find(uint64_t cell);
    // The cell's place, and whether it was added with `place` (otherwise it was there).
    std::pair<uint32_t*, bool> Insert(uint64_t cell, uint32_t place);
    void Erase(uint64_t cell);
    void Grow();
  };

  // Takes the changed boxes out of the grids that held them and puts them into the grids
  // that want them.
  void Regrid();
  // Files a moving box under the cells of its range, or takes it out of them.
  void AddMoving(uint32_t box, const CellRange& range, uint64_t group);
  void RemoveMoving(uint32_t box);
  // Finds a cell's pairs afresh and keeps them with it.
  void FindCellPairs(MovingCell& moving, const std::vector<Aabb>& boxes, const std::vector<PairFilter>& filters);

  std::vector<PairRun> pairRuns_;
  // The cells' pairs of this call and of the last, taking turns.
  std::vector<CellPair> keptPairs_[2];
  std::vector<LargePair> keptLargePairs_[2];
  int current_ = 0;
  std::vector<LargePair> largePairs_;
  std::vector<CellRange> ranges_;  // of each box in use, this call
  // Boxes with a body, and static ones on the move, by cell; a box stays filed under the
  // cells of movingRange_ until its range changes.
  std::vector<MovingCell> movingCells_;
  // Cells emptied of moving boxes, kept with their lists' room for the next cell filled.
  std::vector<MovingCell> spareCells_;
  MovingCellPlaces movingCellAt_;
  std::vector<uint8_t> isMoving_;       // for each box index: filed in movingCells_
  std::vector<CellRange> movingRange_;  // the cells it is filed under
  std::vector<uint64_t> movingGroup_;   // and the group it is filed in
  uint64_t staticVersion_ = 1;          // moves on whenever the static grids change
  // Grids of the static boxes that stood still since the last call, kept from call to
  // call: boxes of a few cells in one, larger ones (floors, walls) in the other. A static
  // box that moves is looked at afresh each call until it stands still again, so a
  // sliding door does not rebuild a grid every step.
  Grid smallGrid_;
  Grid largeGrid_;
  CellIndex smallIndex_;
  CellIndex largeIndex_;
  std::vector<uint8_t> heldIn_;     // for each box index: which grid holds it, if any
  std::vector<uint8_t> wantedIn_;   // the same, as this call wants it
  std::vector<uint8_t> lastUse_;  // how the box was in use at the last call, with lastBoxes_
  // How many cells ranges_ spans, worked out with it: a box that did not move keeps both.
  std::vector<uint8_t> spans_;
  std::vector<Aabb> lastBoxes_;
  std::vector<uint8_t> boxMoved_;        // for each box: its box or use is not the one of the last call
  std::vector<PairFilter> lastFilters_;  // the filters of the last call
  std::vector<uint32_t> changed_;
  std::vector<CellEntry> freshEntries_;
  std::vector<uint32_t> large_;
  std::vector<uint8_t> isLarge_;
  std::vector<uint32_t> withBody_;
  std::vector<uint32_t> largeWithBody_;
};

}  // namespace engine::physics_detail
