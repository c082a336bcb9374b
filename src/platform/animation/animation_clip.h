#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json/json_fwd.h"

#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

// Key frames of one property of one target, sorted by time. Rotations are keyed in Euler
// degrees in files and turned along the shortest arc between keys.
struct AnimationCurve {
  std::string path;  // a bone name of the model, or a child path like "Arrow/Tip"; "" for the object
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<float> times;
  std::vector<Vector3> vectors;        // position and scale keys
  std::vector<Quaternion> rotations;   // rotation keys

  Vector3 SampleVector(float time) const;
  Quaternion SampleRotation(float time) const;
};

// A clip of key-framed curves: {"length": 0.6, "loop": true, "curves": [{"path": "LeftLeg",
// "property": "rotation", "keys": [[0, [30, 0, 0]], [0.3, [-30, 0, 0]]]}]}.
struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationCurve> curves;

  // Clip time for a playing time: wrapped when looping, held at the ends otherwise.
  float LocalTime(float playingTime) const;

  static std::shared_ptr<AnimationClip> FromJson(const engine::Json& data, const std::string& name,
                                                 const std::string& source, std::string& error);
};

}  // namespace engine
