#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/render/lighting_setup.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

// Switches the stage between its day and its night lighting; day from the start.
class LightingManager : public engine::Component {
 public:
  static constexpr int kDay = 0;

  engine::Handle<engine::LightingSetup> day;
  engine::Handle<engine::LightingSetup> night;
  engine::Handle<engine::Transform> root;

  // 0 is day; any other option is night.
  void SetLighting(int option);

  void Start() override;

  ENGINE_FIELDS(day, night, root);
};

}  // namespace game
