#pragma once
#include <string>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// Gives each floor of the match its own tone, so a player sees at once that they stand
// on a new floor: the ground of the n-th floor of the line-up takes the n-th tone (round
// again past the last); the final floor keeps its own. Applied once, when the match
// starts.
class FloorTones : public engine::Component {
 public:
  std::vector<engine::Color> tones;
  std::string groundName = "Ground";  // the floor's child that carries its ground

  void Start() override;

  ENGINE_FIELDS(tones, groundName);
};

}  // namespace game
