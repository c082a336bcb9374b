/*
 * Turns a clip's JSON into curves and samples them. FromJson reads the data into plain entries
 * through the field codecs, then checks them and builds the curves, turning rotation keys from
 * Euler degrees into quaternions once. LocalTime maps playing time to clip time, and both samplers
 * find their keys through Segment.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/json/json.h"

#include "platform/data/plain_data.h"

namespace engine {
namespace {

// Index of the last key at or before time, and how far time is towards the next key.
size_t Segment(const std::vector<float>& times, float time, float& fraction) {
  fraction = 0;
  // Up to the first key its value holds; a single key has no pair to blend and ends here too.
  if (times.size() < 2 || time <= times.front()) return 0;
  if (time >= times.back()) return times.size() - 1;
  // The checks above make sure there is a key on both sides. With keys at 0, 0.3 and 0.6, time
  // 0.45 gives i = 1 and fraction 0.15 / 0.3 = 0.5. Of inner keys that share a time the last one
  // wins, so such a pair makes a jump.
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
  // At or past the last key there is no next one to blend with, so its value holds.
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
    // fmod keeps the sign of its input, so a negative time has to be moved up: with length 0.6,
    // -0.2 becomes 0.4.
    float wrapped = std::fmod(playingTime, length);
    return wrapped < 0 ? wrapped + length : wrapped;
  }
  return std::clamp(playingTime, 0.0f, length);
}

namespace {

// A clip file as written: {"length", "loop", "curves": [{"path", "property", "keys": [[t, [x, y, z]]]}]}.
struct KeyEntry {
  float time = 0;
  Vector3 value;
};

struct CurveEntry {
  std::string path;
  // Stays empty when the file leaves it out, so FromJson can report that instead of animating a
  // default property.
  std::optional<AnimatedProperty> property;
  std::vector<KeyEntry> keys;
  ENGINE_FIELDS(path, property, keys);
};

struct ClipEntry {
  float length = 1;
  bool loop = false;
  std::optional<std::vector<CurveEntry>> curves;
  ENGINE_FIELDS(length, loop, curves);
};

}  // namespace

template <>
struct FieldCodec<KeyEntry> {
  static void Read(KeyEntry& out, const Json& in, FieldReader& reader) {
    if (!in.is_array() || in.size() != 2) reader.Expected("[time, [x, y, z]]", in);
    {
      // The scope ends the step into element 0 before the step into element 1 begins.
      FieldReader::Step step(reader, size_t{0});
      FieldCodec<float>::Read(out.time, in[0], reader);
    }
    FieldReader::Step step(reader, size_t{1});
    FieldCodec<Vector3>::Read(out.value, in[1], reader);
  }
  static Json Write(const KeyEntry& key, FieldWriter& writer) {
    return Json::array({key.time, FieldCodec<Vector3>::Write(key.value, writer)});
  }
};

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const engine::Json& data, const std::string& name,
                                                       const std::string& source, std::string& error) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  const auto failure = ReadPlainData(source, [&](FieldReader& reader) {
    ClipEntry entry;
    FieldCodec<ClipEntry>::Read(entry, data, reader);
    {
      FieldReader::Step step(reader, "length");
      // LocalTime answers 0 for any playing time when the length isn't positive, so such a clip
      // would never move.
      if (!(entry.length > 0)) reader.Expected("a positive number of seconds", data.at("length"));
    }
    clip->length = entry.length;
    clip->loop = entry.loop;
    FieldReader::Step curvesStep(reader, "curves");
    if (!entry.curves) reader.Fail("expected a list of curves");
    for (size_t c = 0; c < entry.curves->size(); ++c) {
      FieldReader::Step curveStep(reader, c);
      const CurveEntry& in = (*entry.curves)[c];
      AnimationCurve curve;
      curve.path = in.path;
      {
        FieldReader::Step step(reader, "property");
        if (!in.property) reader.Fail("expected \"position\", \"rotation\" or \"scale\"");
        curve.property = *in.property;
      }
      FieldReader::Step keysStep(reader, "keys");
      if (in.keys.empty()) reader.Fail("expected a list of [time, [x, y, z]]");
      for (size_t k = 0; k < in.keys.size(); ++k) {
        // Equal times pass and a step back fails: the binary search in Segment needs sorted times.
        if (!curve.times.empty() && in.keys[k].time < curve.times.back()) {
          FieldReader::Step keyStep(reader, k);
          reader.Fail("keys must be in time order");
        }
        curve.times.push_back(in.keys[k].time);
        // One of the two lists is filled, in step with times, so an index from Segment fits it.
        if (curve.property == AnimatedProperty::Rotation) curve.rotations.push_back(Quaternion::Euler(in.keys[k].value));
        else curve.vectors.push_back(in.keys[k].value);
      }
      clip->curves.push_back(std::move(curve));
    }
  });
  if (failure) {
    error = *failure;
    return nullptr;
  }
  return clip;
}

ENGINE_ENUM(AnimatedProperty, {{"position", AnimatedProperty::Position},
                               {"rotation", AnimatedProperty::Rotation},
                               {"scale", AnimatedProperty::Scale}});

}  // namespace engine
