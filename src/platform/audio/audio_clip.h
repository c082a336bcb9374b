#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A sound held in memory: mono float samples in [-1, 1]. Clips are made once, at load,
// from a recipe, and shared read-only by every source that plays them.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  float length() const;  // seconds
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

using ClipOrError = std::variant<std::shared_ptr<const AudioClip>, std::string>;

// Builds a clip from a recipe: layers of tones and note sequences mixed together.
//
//   { "sampleRate": 22050, "volume": 0.8, "length": 2.0,
//     "tones": [ { "wave": "sine", "start": 0, "duration": 0.12,
//                  "frequency": 880, "frequencyEnd": 440, "volume": 1, "duty": 0.5,
//                  "vibrato": {"rate": 6, "depth": 0.02},
//                  "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.6,
//                               "release": 0.04} } ],
//     "sequences": [ { "wave": "square", "start": 0, "bpm": 120, "volume": 0.5,
//                      "envelope": {...}, "notes": "C5 E5 G5/2 - C6*2" } ] }
//
// Waves: sine, square, triangle, saw, noise. A tone's frequency sweeps exponentially to
// frequencyEnd (if given). In "notes", each token is a note name with octave (C4, F#5,
// Bb3) or "-" for a rest, lasting one beat; "*n" and "/n" stretch or shorten it. The
// clip lasts until its last sound ends unless "length" is given (music that loops wants
// its exact bar length). Unknown fields are refused. Errors name the source and the place,
// as scene files do: "pop.json: tones[0].wave: expected one of "sine", "square",
// "triangle", "saw", "noise", got "sinus"".
ClipOrError SynthesizeClip(std::string name, const nlohmann::json& recipe, std::string_view sourceName);

}  // namespace engine
