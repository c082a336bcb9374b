#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/json/json_fwd.h"

namespace engine {

// A sound held in memory: mono float samples in [-1, 1], shared read-only by every source
// that plays it. A clip from a recipe knows its length at once but makes its samples only
// when they are first needed (or asked for with MakeSamples), so start-up can load every
// recipe and leave the synthesis for later.
class AudioClip {
 public:
  using SampleMaker = std::function<std::vector<float>()>;

  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  // `make` must return exactly `sampleCount` samples; it runs at most once.
  AudioClip(std::string name, int sampleRate, int sampleCount, SampleMaker make);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  int sampleCount() const { return sampleCount_; }
  float length() const;  // seconds
  // Makes the samples first if they are not made yet.
  const std::vector<float>& samples() const;
  bool samplesMade() const { return made_.load(std::memory_order_acquire); }
  void MakeSamples() const { (void)samples(); }

 private:
  std::string name_;
  int sampleRate_;
  int sampleCount_;
  mutable SampleMaker make_;
  mutable std::once_flag makeOnce_;
  mutable std::atomic<bool> made_;
  mutable std::vector<float> samples_;
};

using ClipOrError = std::variant<std::shared_ptr<const AudioClip>, std::string>;

// Reads a recipe into a clip: layers of tones and note sequences mixed together. The recipe
// is checked at once; the clip synthesises its samples when they are first needed.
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
ClipOrError ClipFromRecipe(std::string name, const engine::Json& recipe, std::string_view sourceName);

}  // namespace engine
