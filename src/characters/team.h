#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"

namespace game {

// One team of the match, the player's being id 0. So far it carries only its id, which the
// match flow lists; followers, spawning and its end-of-match reaction come with the team's
// own behaviour.
class Team : public engine::Component {
 public:
  int id = 0;

  ENGINE_FIELDS(id);
};

}  // namespace game
