#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

class Floor;

// The stage's floors in order, first to final. When the match is set up it cuts the
// designed stage to the level's number of bridge floors plus the final floor and numbers
// them; before the first frame it lines them up along z, each with room for the bridge
// of the one before it, and stacks each on the tops of the towers below it.
class FloorManager : public engine::Component {
 public:
  // Spacing of floors along z before the bridges are added.
  static constexpr float kFloorSpacing = 24;
  // Sideways places of the final floor by the parity of the number of floors.
  static constexpr float kFinalFloorXOdd = 0;
  static constexpr float kFinalFloorXEven = -7;
  // A first floor to race on and the final floor that ends the match.
  static constexpr std::size_t kLeastFloors = 2;

  std::vector<engine::Handle<Floor>> floors;

  // Wraps past the end of the list; null only with an empty list.
  Floor* GetFloor(int id) const;
  int floorCount() const { return static_cast<int>(floors.size()); }
  // The last floor, where the race ends.
  bool IsFinal(const Floor& floor) const;

  // Removes the floors the level does not use (bridgeFloors, the number of bridge floors,
  // stays with the final floor) and renumbers the rest.
  void CutStage(int bridgeFloors);
  void LineUpFloors();

  void Awake() override;
  void Start() override;

  ENGINE_FIELDS(floors);
  // A first floor and the final floor at least, each once, numbered by its place.
  void CheckBuilt(engine::FieldReader& reader) const;

 private:
  void PointRoutesAtNextFloors();
  void TraceStage() const;
};

}  // namespace game
