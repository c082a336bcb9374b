#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

class Floor;

// The path from the top of a tower's wall onto the next floor. How long it must be depends
// on the level's bridge lengths, so it is fitted once the floors are lined up: at the next
// floor's height, from the wall to `landingDepth` into that floor. A tower with no floor
// above it has no walkway.
class Walkway : public engine::Component {
 public:
  // Stretched along z to the fitted length; its children are laid out for a length of 1.
  engine::Handle<engine::Transform> span;
  // How far past the next floor's near edge the walkway reaches: beyond its entrance ramp.
  float landingDepth = 10.5f;
  // Fills the space between the next floor's entrance ramp and the walkway above it, from
  // the ramp's foot to its top: too low to walk under near the top, so nobody may try.
  // A unit box centred on its object, fitted with the walkway.
  engine::Handle<engine::Transform> pier;
  float rampLength = 10;
  float deckThickness = 0.4f;

  // The length the walkway was given (0 until fitted).
  float fittedLength() const { return fittedLength_; }

  // bottomY: the height of the floor the tower stands on, where the next floor's ramp starts.
  void FitTo(const Floor& nextFloor, float bottomY);

  void Start() override;

  ENGINE_FIELDS(span, landingDepth, pier, rampLength, deckThickness);
  ENGINE_FIELD_RANGES((landingDepth, 0.0f, 100.0f), (rampLength, 0.1f, 100.0f), (deckThickness, 0.01f, 10.0f));

 private:
  float fittedLength_ = 0;
};

}  // namespace game
