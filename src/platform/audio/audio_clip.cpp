/*
 * Builds sound clips from recipes of tones and note strings by synthesis. Loading reads the
 * recipe, checks its values against ranges, turns notes into tones and works out the sample count;
 * only then is a clip made, holding a function that renders later. The first call of samples()
 * runs that function once: each tone is added into one buffer, then the length is fixed and the
 * volume applied and clamped. The range checks come first because later formulas divide by values
 * such as frequency and tempo.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/base/json/json.h"

#include "platform/data/plain_data.h"

namespace engine {
namespace {

constexpr int kDefaultSampleRate = 22050;
constexpr double kMaxClipSeconds = 120;
constexpr double kPi = 3.14159265358979323846;
constexpr double kA4 = 440;
// Fixed, so a recipe yields the same noise on every run.
constexpr uint32_t kNoiseSeed = 0x9E3779B9u;

// Bounds of what a recipe may ask for; beyond them a value is far more likely a typo than
// a sound anyone wants.
struct Range {
  double min, max;
};
constexpr Range kSampleRateRange{8000, 48000};
constexpr Range kVolumeRange{0, 4};
constexpr Range kStartRange{0, kMaxClipSeconds};
// The lower bound is above zero because Render divides by the duration.
constexpr Range kDurationRange{0.001, kMaxClipSeconds};
constexpr Range kFrequencyRange{1, 20000};
constexpr Range kDutyRange{0.01, 0.99};
constexpr Range kEnvelopeSecondsRange{0, 10};
constexpr Range kSustainRange{0, 1};
constexpr Range kVibratoRateRange{0, 100};
constexpr Range kVibratoDepthRange{0, 1};
constexpr Range kBpmRange{1, 1000};

// Marks a number the recipe left out where leaving it out means something; a file cannot
// write NaN, so it never stands for a value that was given.
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

// A new wave needs a case in Render, where sample otherwise stays 0, and a spelling in the
// ENGINE_ENUM table below.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

// attack, decay and release are seconds; sustain is a level from 0 to 1.
struct Envelope {
  double attack = 0.005, decay = 0, sustain = 1, release = 0.01;
  ENGINE_FIELDS(attack, decay, sustain, release);
};

// rate is in cycles per second, 0 for no vibrato. depth is a fraction of the frequency: 0.05 at
// 440 Hz swings between 418 and 462.
struct Vibrato {
  double rate = 0, depth = 0;
  ENGINE_FIELDS(rate, depth);
};

// What tones and note sequences share: how they sound.
struct Voice {
  Wave wave = Wave::Sine;
  double start = 0;
  double volume = 1;
  double duty = 0.5;
  Envelope envelope;
  Vibrato vibrato;
  ENGINE_BASE_FIELDS(wave, start, volume, duty, envelope, vibrato);
};

struct Tone : Voice {
  double duration = kNotGiven;
  double frequency = kA4;
  double frequencyEnd = kNotGiven;  // the end of an exponential sweep; none when not given
  ENGINE_FIELDS(duration, frequency, frequencyEnd);
};

struct Sequence : Voice {
  double bpm = 120;
  std::optional<std::string> notes;
  ENGINE_FIELDS(bpm, notes);
};

struct Recipe {
  double sampleRate = kDefaultSampleRate;
  double volume = 1;
  double length = kNotGiven;  // the clip's exact length; until its last sound ends when not given
  std::vector<Tone> tones;
  std::vector<Sequence> sequences;
  ENGINE_FIELDS(sampleRate, volume, length, tones, sequences);
};

// Short for round numbers, yet a value just past a bound does not print as the bound.
std::string FormatNumber(double value) {
  constexpr int kShownDigits = 10;
  std::ostringstream text;
  text.precision(kShownDigits);
  text << value;
  return text.str();
}

void CheckRange(FieldReader& reader, std::string_view field, double value, Range range) {
  // Both bounds are allowed. NaN compares false and so is reported as well.
  if (value >= range.min && value <= range.max) return;
  FieldReader::Step step(reader, field);
  reader.Fail("expected a number from " + FormatNumber(range.min) + " to " + FormatNumber(range.max) + ", got " +
              FormatNumber(value));
}

void CheckVoice(FieldReader& reader, const Voice& voice) {
  CheckRange(reader, "start", voice.start, kStartRange);
  CheckRange(reader, "volume", voice.volume, kVolumeRange);
  CheckRange(reader, "duty", voice.duty, kDutyRange);
  {
    FieldReader::Step step(reader, "envelope");
    CheckRange(reader, "attack", voice.envelope.attack, kEnvelopeSecondsRange);
    CheckRange(reader, "decay", voice.envelope.decay, kEnvelopeSecondsRange);
    CheckRange(reader, "sustain", voice.envelope.sustain, kSustainRange);
    CheckRange(reader, "release", voice.envelope.release, kEnvelopeSecondsRange);
  }
  FieldReader::Step step(reader, "vibrato");
  CheckRange(reader, "rate", voice.vibrato.rate, kVibratoRateRange);
  CheckRange(reader, "depth", voice.vibrato.depth, kVibratoDepthRange);
}

void CheckTone(FieldReader& reader, const Tone& tone) {
  CheckVoice(reader, tone);
  if (std::isnan(tone.duration)) {
    FieldReader::Step step(reader, "duration");
    reader.Fail("missing, expected a number of seconds");
  }
  CheckRange(reader, "duration", tone.duration, kDurationRange);
  CheckRange(reader, "frequency", tone.frequency, kFrequencyRange);
  if (!std::isnan(tone.frequencyEnd)) CheckRange(reader, "frequencyEnd", tone.frequencyEnd, kFrequencyRange);
}

// Semitones from A4 for names like C4, F#5, Bb3; fails naming the token.
double NoteFrequency(const std::string& token, FieldReader& reader) {
  // Octaves turn over at C, so within octave 4 only A and B lie at or above A4; C4 is 9 semitones
  // below it.
  static constexpr int kSemitoneOfLetter[] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G
  const auto fail = [&] { reader.Fail("'" + token + "' is not a note (e.g. C4, F#5, Bb3, -)"); };
  if (token.size() < 2) fail();
  const char letter = token[0];
  if (letter < 'A' || letter > 'G') fail();
  int semitone = kSemitoneOfLetter[letter - 'A'];
  size_t i = 1;
  if (token[i] == '#') { ++semitone; ++i; }
  else if (token[i] == 'b') { --semitone; ++i; }
  // After the optional accidental exactly one digit must remain. The size test goes first: for
  // "C#" there is no digit left to look at.
  if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') fail();
  const int octave = token[i] - '0';
  // Bb3 starts at 2 for B, is 1 after the flat and -11 after the octave, which gives about 233.1
  // Hz.
  semitone += (octave - 4) * 12;
  return kA4 * std::pow(2.0, semitone / 12.0);
}

// One tone per note of the sequence, one after the other.
void AddNotes(FieldReader& reader, const Sequence& sequence, std::vector<Tone>& tones) {
  CheckVoice(reader, sequence);
  CheckRange(reader, "bpm", sequence.bpm, kBpmRange);
  FieldReader::Step step(reader, "notes");
  // Fail has to leave the function here, since notes is dereferenced below.
  if (!sequence.notes) reader.Fail("missing, expected a string of notes");
  // Every note sounds in the sequence's voice.
  Tone base;
  static_cast<Voice&>(base) = sequence;
  const std::string& text = *sequence.notes;
  double at = sequence.start;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '|') { ++pos; continue; }
    size_t end = text.find_first_of(" \n\t|", pos);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(pos, end - pos);
    pos = end;
    double beats = 1;
    // A length is a number of beats after * or a divisor after /: at 120 bpm "C4*2" lasts 1 second
    // and "C4/2" 0.25.
    if (const size_t mark = token.find_first_of("*/"); mark != std::string::npos) {
      const std::string amount = token.substr(mark + 1);
      double factor = 0;
      try { factor = std::stod(amount); } catch (...) { factor = 0; }
      // Written as a negation so that NaN, which stod can parse, is refused along with zero and
      // negatives.
      if (!(factor > 0)) reader.Fail("'" + token + "': expected a positive length after " + token[mark]);
      beats = token[mark] == '*' ? factor : 1 / factor;
      token.resize(mark);
    }
    const double seconds = beats * 60 / sequence.bpm;
    if (token != "-") {
      Tone tone = base;
      tone.start = at;
      tone.duration = seconds;
      tone.frequency = NoteFrequency(token, reader);
      tones.push_back(tone);
    }
    at += seconds;
  }
}

// Every tone the recipe plays, its notes included, in the order they are mixed.
std::vector<Tone> ReadTones(FieldReader& reader, const Recipe& recipe) {
  std::vector<Tone> tones;
  {
    FieldReader::Step step(reader, "tones");
    for (size_t i = 0; i < recipe.tones.size(); ++i) {
      FieldReader::Step toneStep(reader, i);
      CheckTone(reader, recipe.tones[i]);
      tones.push_back(recipe.tones[i]);
    }
  }
  FieldReader::Step step(reader, "sequences");
  for (size_t i = 0; i < recipe.sequences.size(); ++i) {
    FieldReader::Step sequenceStep(reader, i);
    AddNotes(reader, recipe.sequences[i], tones);
  }
  return tones;
}

// Rises to 1 over attack, falls to sustain over decay, then holds. With attack 0.1, decay 0.1 and
// sustain 0.5, t = 0.05 gives 0.5 and t = 0.15 gives 0.75.
double EnvelopeAt(const Envelope& e, double t, double duration) {
  // The release starts when the note's time is up and adds to its length.
  double level;
  if (t < e.attack) level = e.attack > 0 ? t / e.attack : 1;
  else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else level = e.sustain;
  if (t > duration) {
    // The release fades from the level reached when time ran out, which need not be sustain: an
    // attack of 0.2 cut off at 0.1 starts it at 0.5. The longer duration passed here keeps the
    // call from recursing again.
    const double held = EnvelopeAt(e, duration, duration + 1);
    const double r = t - duration;
    return e.release > 0 ? held * std::max(0.0, 1 - r / e.release) : 0;
  }
  return level;
}

// Where a tone's samples start, and how many it has (its release included).
size_t FirstSample(const Tone& tone, int sampleRate) { return static_cast<size_t>(tone.start * sampleRate); }
// Rounded down, and used both by Render and for the clip's count in ClipFromRecipe; the two have
// to agree, or Synthesize would cut or pad the end.
size_t SampleSpan(const Tone& tone, int sampleRate) {
  return static_cast<size_t>((tone.duration + tone.envelope.release) * sampleRate);
}

void Render(const Tone& tone, int sampleRate, std::vector<float>& out, uint32_t& noise) {
  const size_t first = FirstSample(tone, sampleRate);
  const size_t count = SampleSpan(tone, sampleRate);
  if (out.size() < first + count) out.resize(first + count, 0.f);
  // Position within the cycle, kept in [0, 1). It is accumulated sample by sample instead of
  // computed from t, so the wave stays unbroken while a sweep or vibrato changes the frequency.
  double phase = 0;
  const double ratio = std::isnan(tone.frequencyEnd) ? 1 : tone.frequencyEnd / tone.frequency;
  float held = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // Capped so that the release stays at the end frequency. A sweep from 400 to 800 Hz passes
    // about 566 halfway, equal steps in pitch rather than in Hz.
    const double progress = std::min(1.0, t / tone.duration);
    // pow(1, x) is exactly 1: a tone without a slide skips the costly call.
    double frequency = ratio == 1 ? tone.frequency : tone.frequency * std::pow(ratio, progress);
    if (tone.vibrato.rate > 0) frequency *= 1 + tone.vibrato.depth * std::sin(2 * kPi * tone.vibrato.rate * t);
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
          // Reached when phase wrapped in this step, being then smaller than the step itself. The
          // first sample does not look wrapped, hence the test of i.
          noise = noise * 1664525u + 1013904223u;
          // The upper 24 bits fit a float exactly and map to [-1, 1).
          held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
        }
        sample = held;
        break;
      }
    }
    out[first + i] += static_cast<float>(sample * tone.volume * EnvelopeAt(tone.envelope, t, tone.duration));
  }
}

// What the synthesis needs of a checked recipe, and the clip's exact sample count.
struct Score {
  int sampleRate = kDefaultSampleRate;
  double volume = 1;
  std::vector<Tone> tones;
  size_t sampleCount = 0;
};

std::vector<float> Synthesize(const Score& score) {
  std::vector<float> samples;
  uint32_t noise = kNoiseSeed;
  // The noise state runs on from tone to tone, so two noise tones differ, and reordering tones
  // changes how they sound.
  for (const Tone& tone : score.tones) Render(tone, score.sampleRate, samples, noise);
  // A given length cuts off what sounds past it, or pads with silence.
  samples.resize(score.sampleCount, 0.f);
  // Clamped after mixing and volume: tones summing to 1.5 at volume 1 are flattened to 1.
  for (float& s : samples) s = std::clamp(static_cast<float>(s * score.volume), -1.f, 1.f);
  return samples;
}

}  // namespace

ENGINE_ENUM(Wave, {{"sine", Wave::Sine},
                   {"square", Wave::Square},
                   {"triangle", Wave::Triangle},
                   {"saw", Wave::Saw},
                   {"noise", Wave::Noise}});

// Members initialise in declaration order, so sampleCount_ has to be declared ahead of samples_,
// whose initialiser empties the parameter.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      sampleCount_(static_cast<int>(samples.size())),
      made_(true),
      samples_(std::move(samples)) {}

// make must return sampleCount samples, since length() relies on the count both before and after
// rendering.
AudioClip::AudioClip(std::string name, int sampleRate, int sampleCount, SampleMaker make)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(sampleCount), make_(std::move(make)), made_(false) {}

const std::vector<float>& AudioClip::samples() const {
  if (!samplesMade()) {
    // Concurrent first callers wait here until one has rendered. If make_ throws, call_once lets
    // the next call try again.
    std::call_once(makeOnce_, [this] {
      samples_ = make_();
      make_ = nullptr;
      // Set last and with release order, so a thread that reads the flag with acquire order also
      // sees the filled samples_.
      made_.store(true, std::memory_order_release);
    });
  }
  return samples_;
}

float AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_) : 0.f;
}

ClipOrError ClipFromRecipe(std::string name, const engine::Json& recipe, std::string_view sourceName) {
  std::shared_ptr<const AudioClip> clip;
  const auto failure = ReadPlainData(std::string(sourceName), [&](FieldReader& reader) {
    Recipe entry;
    FieldCodec<Recipe>::Read(entry, recipe, reader);
    CheckRange(reader, "sampleRate", entry.sampleRate, kSampleRateRange);
    CheckRange(reader, "volume", entry.volume, kVolumeRange);
    if (!std::isnan(entry.length)) CheckRange(reader, "length", entry.length, kDurationRange);
    const std::vector<Tone> tones = ReadTones(reader, entry);
    if (tones.empty()) reader.Fail("no tones and no notes: the clip would be silent");
    auto score = std::make_shared<Score>();
    score->sampleRate = static_cast<int>(entry.sampleRate);
    score->volume = entry.volume;
    for (const Tone& tone : tones) {
      // With at most 48000 samples a second, this keeps the count at or below 5,760,000, so the
      // cast to int further down cannot overflow.
      if (tone.start + tone.duration + tone.envelope.release > kMaxClipSeconds)
        reader.Fail("longer than " + FormatNumber(kMaxClipSeconds) + " s");
      score->sampleCount =
          std::max(score->sampleCount, FirstSample(tone, score->sampleRate) + SampleSpan(tone, score->sampleRate));
    }
    if (!std::isnan(entry.length)) score->sampleCount = static_cast<size_t>(entry.length * score->sampleRate);
    score->tones = tones;
    clip = std::make_shared<const AudioClip>(std::move(name), score->sampleRate, static_cast<int>(score->sampleCount),
                                             [score] { return Synthesize(*score); });
  });
  if (failure) return *failure;
  return clip;
}

}  // namespace engine
