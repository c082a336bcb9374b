#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class GameObject;
}

namespace game {

struct MatchEvent;

// Keeps the tutorial's line on screen only while it still teaches: in the first levels,
// until the player has reached a new floor once over the top of a wall and once over a
// bridge. What the player has learnt is kept in stored settings.
class TutorialLine : public engine::Component {
 public:
  static constexpr const char* kLearntTowerKey = "LearntTowerRoute";
  static constexpr const char* kLearntBridgeKey = "LearntBridgeRoute";

  engine::Handle<engine::GameObject> line;
  int lastTeachingLevel = 4;

  void Start() override;

  // Whether the line still has something to teach at this level.
  bool Teaches(int level) const;

  ENGINE_FIELDS(line, lastTeachingLevel);

 private:
  void Heard(const MatchEvent& event);
  void ShowIfTeaching();

  // The player's last way forward: its bridge opened, or its leader on top of its wall.
  bool bridgeOpen_ = false;
};

}  // namespace game
