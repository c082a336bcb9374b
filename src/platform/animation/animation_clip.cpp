#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/data/json_vector.h"

namespace engine {
namespace {

// Index of the last key at or before time, and how far time is towards the next key.
size_t Segment(const std::vector<float>& times, float time, float& fraction) {
  fraction = 0;
  if (times.size() < 2 || time <= times.front()) return 0;
  if (time >= times.back()) return times.size() - 1;
  auto next = std::upper_bound(times.begin(), times.end(), time);
  size_t i = static_cast<size_t>(next - times.begin()) - 1;
  float span = times[i + 1] - times[i];
  fraction = span > 0 ? (time - times[i]) / span : 0;
  return i;
}

}  // namespace

Vector3 AnimationCurve::SampleVector(float time) const {
  if (vectors.empty()) return {};
  float fraction;
  size_t i = Segment(times, time, fraction);
  if (i + 1 >= vectors.size()) return vectors[i];
  return Vector3::LerpUnclamped(vectors[i], vectors[i + 1], fraction);
}

Quaternion AnimationCurve::SampleRotation(float time) const {
  if (rotations.empty()) return Quaternion::Identity();
  float fraction;
  size_t i = Segment(times, time, fraction);
  if (i + 1 >= rotations.size()) return rotations[i];
  return Quaternion::Slerp(rotations[i], rotations[i + 1], fraction);
}

float AnimationClip::LocalTime(float playingTime) const {
  if (length <= 0) return 0;
  if (loop) {
    float wrapped = std::fmod(playingTime, length);
    return wrapped < 0 ? wrapped + length : wrapped;
  }
  return std::clamp(playingTime, 0.0f, length);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, const std::string& name,
                                                       const std::string& source, std::string& error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<AnimationClip> {
    error = source + ": " + where + ": " + what;
    return nullptr;
  };
  if (!data.is_object()) return fail("(top)", "a clip is an object with length, loop and curves");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  if (data.contains("length")) {
    if (!data["length"].is_number() || data["length"].get<float>() <= 0)
      return fail("length", "expected a positive number of seconds");
    clip->length = data["length"].get<float>();
  }
  if (data.contains("loop")) {
    if (!data["loop"].is_boolean()) return fail("loop", "expected true or false");
    clip->loop = data["loop"].get<bool>();
  }
  if (!data.contains("curves") || !data["curves"].is_array()) return fail("curves", "expected a list of curves");
  const auto& curves = data["curves"];
  for (size_t c = 0; c < curves.size(); ++c) {
    const std::string where = "curves[" + std::to_string(c) + "]";
    const auto& in = curves[c];
    if (!in.is_object()) return fail(where, "expected an object");
    AnimationCurve curve;
    curve.path = in.value("path", std::string());
    const std::string property = in.value("property", std::string());
    if (property == "position") curve.property = AnimatedProperty::Position;
    else if (property == "rotation") curve.property = AnimatedProperty::Rotation;
    else if (property == "scale") curve.property = AnimatedProperty::Scale;
    else return fail(where + ".property", "expected \"position\", \"rotation\" or \"scale\"");
    if (!in.contains("keys") || !in["keys"].is_array() || in["keys"].empty())
      return fail(where + ".keys", "expected a list of [time, [x, y, z]]");
    const auto& keys = in["keys"];
    for (size_t k = 0; k < keys.size(); ++k) {
      const std::string at = where + ".keys[" + std::to_string(k) + "]";
      Vector3 value;
      if (!keys[k].is_array() || keys[k].size() != 2 || !keys[k][0].is_number() || !ReadVector(keys[k][1], value))
        return fail(at, "expected [time, [x, y, z]]");
      float time = keys[k][0].get<float>();
      if (!curve.times.empty() && time < curve.times.back()) return fail(at, "keys must be in time order");
      curve.times.push_back(time);
      if (curve.property == AnimatedProperty::Rotation) curve.rotations.push_back(Quaternion::Euler(value));
      else curve.vectors.push_back(value);
    }
    clip->curves.push_back(std::move(curve));
  }
  return clip;
}

}  // namespace engine
