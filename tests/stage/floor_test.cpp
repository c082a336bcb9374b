// What a floor says of the places on and before it.
#include "stage/floor.h"

#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

namespace game {
namespace {

// Not zero, so a check that took z as it is, without measuring from the floor's own position,
// would fail.
constexpr float kNearEdgeZ = 10;

class FloorTest : public WorldTest {};

// The entrance runs from the near edge up to but not including its depth: with depth 8, z 10 and
// 12 are inside and 18 is not. Depth 0 makes that range empty, so even the near edge itself is
// outside.
TEST_F(FloorTest, AFloorsEntranceReachesItsDepthFromTheNearEdgeAndIsNoneWithoutOne) {
  engine::GameObject& floorObject = world().CreateObject("Floor");
  floorObject.transform().SetPosition({0, 4, kNearEdgeZ});
  Floor& floor = *floorObject.AddComponent<Floor>();
  struct Case {
    const char* where;
    float entranceDepth;
    float z;
    bool inEntrance;
  };
  const Case cases[] = {
      {"on the ramp", 8, kNearEdgeZ + 2, true},
      {"at the near edge", 8, kNearEdgeZ, true},
      {"at the entrance's end", 8, kNearEdgeZ + 8, false},
      {"past it", 8, kNearEdgeZ + 20, false},
      {"behind a floor without an entrance", 0, kNearEdgeZ - 1, false},
      {"at the near edge of a floor without an entrance", 0, kNearEdgeZ, false},
      {"on a floor without an entrance", 0, kNearEdgeZ + 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    floor.entranceDepth = c.entranceDepth;
    EXPECT_EQ(floor.InEntrance({1, 4, c.z}), c.inEntrance);
  }
}

}  // namespace
}  // namespace game
