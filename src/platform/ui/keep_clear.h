#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

// Marks an interface element that whatever is placed over the scene on the screen (labels
// that follow characters) keeps off: its rectangle, or for an object without one its
// parent's. The marked elements switched on with their objects active are listed, as the
// canvases are, so a placement reads where they are each frame without scanning the world
// or naming them.
class KeepClear : public Component {
 public:
  // Where the element is on the screen now, in pixels from the top-left corner.
  // Zero-sized when it is not under a canvas.
  UiRect screenRect() const;

  static const std::vector<KeepClear*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;
  ~KeepClear() override;

 private:
  int enabledSlot_ = -1;
};

}  // namespace engine
