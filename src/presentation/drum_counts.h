#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/scene/component.h"
#include "platform/ui/font.h"
#include "presentation/label_placement.h"

namespace engine {
class Camera;
class TextMesh;
}  // namespace engine

namespace game {

// Keeps each bridge's count of pushers still wanted, shown over its drum, off the
// interface marked to keep clear (a drum near the top under the progress bar's markers),
// as the crowd and wall counts do; a count with nothing over it stays over its drum.
class DrumCounts : public engine::Component {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  struct Count {
    engine::Handle<engine::TextMesh> label;
    engine::Vector3 home;  // over its drum, in the drum's frame
    std::string measured;  // the text its width was taken of
    float width = 0;       // of the text, in lines
  };

  std::vector<Count> counts_;
  // Kept between frames so a settled frame allocates nothing.
  std::vector<Count*> placed_;
  std::vector<engine::Vector3> homes_;
  std::vector<label_placement::Box> boxes_;
  std::vector<label_placement::Area> keptClear_;
  label_placement::Room placementRoom_;
  engine::Font::Layout layout_;
};

}  // namespace game
