#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr int kDefaultSampleRate = 22050;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 48000;
constexpr double kMaxClipSeconds = 120;
constexpr double kPi = 3.14159265358979323846;
constexpr double kA4 = 440;
constexpr uint32_t kNoiseSeed = 0x9E3779B9u;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
  double attack = 0.005, decay = 0, sustain = 1, release = 0.01;
};

struct Tone {
  Wave wave = Wave::Sine;
  double start = 0, duration = 0;
  double frequency = kA4;
  std::optional<double> frequencyEnd;
  double volume = 1;
  double duty = 0.5;
  double vibratoRate = 0, vibratoDepth = 0;
  Envelope envelope;
};

// Reading a recipe: each failure throws a message with the path inside the recipe, caught
// once at the top so the parser reads straight through.
struct RecipeError {
  std::string message;
};

std::string Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

double Number(const nlohmann::json& object, const std::string& path, const char* key, double fallback,
              double min, double max) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw RecipeError{Join(path, key) + ": expected a number"};
  const double value = it->get<double>();
  if (!(value >= min && value <= max))
    throw RecipeError{Join(path, key) + ": " + std::to_string(value) + " is outside [" +
                      std::to_string(min) + ", " + std::to_string(max) + "]"};
  return value;
}

void CheckKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<const char*> known) {
  if (!object.is_object()) throw RecipeError{(path.empty() ? "recipe" : path) + ": expected an object"};
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
      throw RecipeError{Join(path, key) + ": unknown field"};
  }
}

Wave ReadWave(const nlohmann::json& object, const std::string& path) {
  const auto it = object.find("wave");
  if (it == object.end()) return Wave::Sine;
  if (!it->is_string()) throw RecipeError{Join(path, "wave") + ": expected a string"};
  const std::string name = it->get<std::string>();
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  throw RecipeError{Join(path, "wave") + ": unknown wave '" + name +
                    "' (sine, square, triangle, saw, noise)"};
}

Envelope ReadEnvelope(const nlohmann::json& object, const std::string& path) {
  Envelope e;
  const auto it = object.find("envelope");
  if (it == object.end()) return e;
  const std::string at = Join(path, "envelope");
  CheckKeys(*it, at, {"attack", "decay", "sustain", "release"});
  e.attack = Number(*it, at, "attack", e.attack, 0, 10);
  e.decay = Number(*it, at, "decay", e.decay, 0, 10);
  e.sustain = Number(*it, at, "sustain", e.sustain, 0, 1);
  e.release = Number(*it, at, "release", e.release, 0, 10);
  return e;
}

void ReadVibrato(const nlohmann::json& object, const std::string& path, Tone& tone) {
  const auto it = object.find("vibrato");
  if (it == object.end()) return;
  const std::string at = Join(path, "vibrato");
  CheckKeys(*it, at, {"rate", "depth"});
  tone.vibratoRate = Number(*it, at, "rate", 0, 0, 100);
  tone.vibratoDepth = Number(*it, at, "depth", 0, 0, 1);
}

// Semitones from A4 for names like C4, F#5, Bb3.
double NoteFrequency(const std::string& token, const std::string& path) {
  static constexpr int kSemitoneOfLetter[] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G
  auto fail = [&] { return RecipeError{path + ": '" + token + "' is not a note (e.g. C4, F#5, Bb3, -)"}; };
  if (token.size() < 2) throw fail();
  const char letter = token[0];
  if (letter < 'A' || letter > 'G') throw fail();
  int semitone = kSemitoneOfLetter[letter - 'A'];
  size_t i = 1;
  if (token[i] == '#') { ++semitone; ++i; }
  else if (token[i] == 'b') { --semitone; ++i; }
  if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') throw fail();
  const int octave = token[i] - '0';
  semitone += (octave - 4) * 12;
  return kA4 * std::pow(2.0, semitone / 12.0);
}

void ReadSequence(const nlohmann::json& object, const std::string& path, std::vector<Tone>& tones) {
  CheckKeys(object, path, {"wave", "start", "bpm", "volume", "duty", "envelope", "vibrato", "notes"});
  Tone base;
  base.wave = ReadWave(object, path);
  base.volume = Number(object, path, "volume", 1, 0, 4);
  base.duty = Number(object, path, "duty", 0.5, 0.01, 0.99);
  base.envelope = ReadEnvelope(object, path);
  ReadVibrato(object, path, base);
  const double bpm = Number(object, path, "bpm", 120, 1, 1000);
  double at = Number(object, path, "start", 0, 0, kMaxClipSeconds);
  const auto notes = object.find("notes");
  if (notes == object.end() || !notes->is_string())
    throw RecipeError{Join(path, "notes") + ": expected a string of notes"};
  const std::string text = notes->get<std::string>();
  const std::string notesPath = Join(path, "notes");
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '|') { ++pos; continue; }
    size_t end = text.find_first_of(" \n\t|", pos);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(pos, end - pos);
    pos = end;
    double beats = 1;
    if (const size_t mark = token.find_first_of("*/"); mark != std::string::npos) {
      const std::string amount = token.substr(mark + 1);
      double factor = 0;
      try { factor = std::stod(amount); } catch (...) { factor = 0; }
      if (!(factor > 0)) throw RecipeError{notesPath + ": '" + token + "': expected a positive length after " + token[mark]};
      beats = token[mark] == '*' ? factor : 1 / factor;
      token.resize(mark);
    }
    const double seconds = beats * 60 / bpm;
    if (token != "-") {
      Tone tone = base;
      tone.start = at;
      tone.duration = seconds;
      tone.frequency = NoteFrequency(token, notesPath);
      tones.push_back(tone);
    }
    at += seconds;
  }
}

Tone ReadTone(const nlohmann::json& object, const std::string& path) {
  CheckKeys(object, path, {"wave", "start", "duration", "frequency", "frequencyEnd", "volume", "duty",
                           "envelope", "vibrato"});
  Tone tone;
  tone.wave = ReadWave(object, path);
  tone.start = Number(object, path, "start", 0, 0, kMaxClipSeconds);
  if (!object.contains("duration")) throw RecipeError{Join(path, "duration") + ": missing"};
  tone.duration = Number(object, path, "duration", 0, 0.001, kMaxClipSeconds);
  tone.frequency = Number(object, path, "frequency", kA4, 1, 20000);
  if (object.contains("frequencyEnd")) tone.frequencyEnd = Number(object, path, "frequencyEnd", kA4, 1, 20000);
  tone.volume = Number(object, path, "volume", 1, 0, 4);
  tone.duty = Number(object, path, "duty", 0.5, 0.01, 0.99);
  tone.envelope = ReadEnvelope(object, path);
  ReadVibrato(object, path, tone);
  return tone;
}

double EnvelopeAt(const Envelope& e, double t, double duration) {
  // The release starts when the note's time is up and adds to its length.
  double level;
  if (t < e.attack) level = e.attack > 0 ? t / e.attack : 1;
  else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else level = e.sustain;
  if (t > duration) {
    const double held = EnvelopeAt(e, duration, duration + 1);
    const double r = t - duration;
    return e.release > 0 ? held * std::max(0.0, 1 - r / e.release) : 0;
  }
  return level;
}

void Render(const Tone& tone, int sampleRate, std::vector<float>& out, uint32_t& noise) {
  const double total = tone.duration + tone.envelope.release;
  const size_t first = static_cast<size_t>(tone.start * sampleRate);
  const size_t count = static_cast<size_t>(total * sampleRate);
  if (out.size() < first + count) out.resize(first + count, 0.f);
  double phase = 0;
  const double ratio = tone.frequencyEnd ? *tone.frequencyEnd / tone.frequency : 1;
  float held = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double progress = std::min(1.0, t / tone.duration);
    double frequency = tone.frequency * std::pow(ratio, progress);
    if (tone.vibratoRate > 0) frequency *= 1 + tone.vibratoDepth * std::sin(2 * kPi * tone.vibratoRate * t);
    phase += frequency / sampleRate;
    phase -= std::floor(phase);
    double sample = 0;
    switch (tone.wave) {
      case Wave::Sine: sample = std::sin(2 * kPi * phase); break;
      case Wave::Square: sample = phase < tone.duty ? 1 : -1; break;
      case Wave::Triangle: sample = 1 - 4 * std::abs(phase - 0.5); break;
      case Wave::Saw: sample = 2 * phase - 1; break;
      case Wave::Noise: {
        // Sample and hold at the tone's frequency, so frequency colours the noise.
        if (phase < frequency / sampleRate || i == 0) {
          noise = noise * 1664525u + 1013904223u;
          held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
        }
        sample = held;
        break;
      }
    }
    out[first + i] += static_cast<float>(sample * tone.volume * EnvelopeAt(tone.envelope, t, tone.duration));
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

float AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.f;
}

ClipOrError SynthesizeClip(std::string name, const nlohmann::json& recipe, std::string_view sourceName) {
  try {
    CheckKeys(recipe, "", {"sampleRate", "volume", "length", "tones", "sequences"});
    const int sampleRate =
        static_cast<int>(Number(recipe, "", "sampleRate", kDefaultSampleRate, kMinSampleRate, kMaxSampleRate));
    const double volume = Number(recipe, "", "volume", 1, 0, 4);
    std::vector<Tone> tones;
    if (const auto it = recipe.find("tones"); it != recipe.end()) {
      if (!it->is_array()) throw RecipeError{"tones: expected an array"};
      for (size_t i = 0; i < it->size(); ++i) tones.push_back(ReadTone((*it)[i], "tones[" + std::to_string(i) + "]"));
    }
    if (const auto it = recipe.find("sequences"); it != recipe.end()) {
      if (!it->is_array()) throw RecipeError{"sequences: expected an array"};
      for (size_t i = 0; i < it->size(); ++i) ReadSequence((*it)[i], "sequences[" + std::to_string(i) + "]", tones);
    }
    if (tones.empty()) throw RecipeError{"recipe: no tones and no notes: the clip would be silent"};
    std::vector<float> samples;
    uint32_t noise = kNoiseSeed;
    for (const Tone& tone : tones) {
      if (tone.start + tone.duration + tone.envelope.release > kMaxClipSeconds)
        throw RecipeError{"recipe: longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s"};
      Render(tone, sampleRate, samples, noise);
    }
    if (recipe.contains("length"))
      samples.resize(static_cast<size_t>(Number(recipe, "", "length", 1, 0.001, kMaxClipSeconds) * sampleRate), 0.f);
    for (float& s : samples) s = std::clamp(static_cast<float>(s * volume), -1.f, 1.f);
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
  } catch (const RecipeError& error) {
    return std::string(sourceName) + ": " + error.message;
  }
}

}  // namespace engine
