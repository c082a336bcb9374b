#pragma once

#include <string>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

// Shows what a control reads, for showcases and tuning screens: every frame the Text on
// this object becomes prefix followed by the slider's value, the joystick's two axes or
// the text field's text of the source object.
class ValueReadout : public Component {
 public:
  Handle<GameObject> source;
  std::string prefix;

  void LateUpdate() override;

  ENGINE_FIELDS(source, prefix);
};

}  // namespace engine
