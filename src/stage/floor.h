#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"

namespace game {

// One floor of the stage. So far it carries only its id, by which the match knows its
// final floor; towers, bridges and collectibles come with the stage itself.
class Floor : public engine::Component {
 public:
  int id = 0;

  ENGINE_FIELDS(id);
};

}  // namespace game
