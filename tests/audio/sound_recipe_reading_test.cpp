// How a sound recipe is read: what each field means when given or left out, and the one
// line a broken recipe gets, naming the file and the place in it as scene files do.
#include <gtest/gtest.h>

#include "platform/base/json/json.h"
#include <string>
#include <variant>

#include "platform/audio/audio_clip.h"

namespace {

// Only reads the recipe, whatever its name: the clip comes back without samples, which are made
// when first asked for. The result holds either the clip or one line of error text, which begins
// with the file name given here.
engine::ClipOrError Synthesize(const char* recipe) {
  return engine::ClipFromRecipe("clip", engine::Json::parse(recipe), "pop.json");
}

// sampleCount is the whole length, release included, times the rate, with the fraction cut: 0.1 s
// plus 0.01 s of release at 22050 is 2425.5, so 2425.
struct ReadRecipe {
  const char* name;
  const char* recipe;
  int sampleRate;
  int sampleCount;
};

class SoundRecipeReadingTest : public testing::TestWithParam<ReadRecipe> {};

TEST_P(SoundRecipeReadingTest, LastsAsItsFieldsSay) {
  const auto made = Synthesize(GetParam().recipe);
  // The error text is read only when the check fails; on success the variant holds no string and
  // std::get would throw.
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const engine::AudioClip>>(made)) << std::get<std::string>(made);
  const auto& clip = std::get<std::shared_ptr<const engine::AudioClip>>(made);
  EXPECT_EQ(clip->frequency(), GetParam().sampleRate);
  // Known before the synthesis (sounds keep time by it), and what the synthesis gives.
  EXPECT_FALSE(clip->samplesMade());
  // Has to be asked before samples(), which runs the synthesis; the count must be right without
  // it.
  EXPECT_EQ(clip->sampleCount(), GetParam().sampleCount);
  EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(GetParam().sampleCount));
}

// A length field replaces the computed length, and an empty envelope still has the default
// release: 0.5 s and 0.01 s at 8000 give 4080. A beat lasts 60 / bpm seconds, so four beats at 60
// give 4 s or 88200 samples. At 120, A4/2 is half a beat or 0.25 s; after a start of 1 s that
// makes 1.25 s, 27562.5 samples, cut to 27562.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundRecipeReadingTest,
    testing::Values(
        // 0.1 s and the default release of 0.01 s at the default rate.
        ReadRecipe{"Defaults", R"({"tones": [{"duration": 0.1}]})", 22050, 2425},
        ReadRecipe{"RateAndEnvelope", R"({"sampleRate": 8000, "tones": [{"duration": 0.5, "envelope": {"release": 0}}]})",
                   8000, 4000},
        ReadRecipe{"FractionalRateIsCut", R"({"sampleRate": 8000.9, "tones": [{"duration": 0.5, "envelope": {}}]})", 8000,
                   4080},
        ReadRecipe{"LengthGivenPadsTheClip", R"({"length": 2, "tones": [{"duration": 0.1}]})", 22050, 44100},
        ReadRecipe{"LengthGivenCutsTheClip", R"({"sampleRate": 8000, "length": 0.25, "tones": [{"duration": 1}]})",
                   8000, 2000},
        // One beat a second: a note, a rest, then a note of two beats.
        ReadRecipe{"NotesOneAfterAnother",
                   R"({"sequences": [{"bpm": 60, "notes": "C4 - C4*2", "envelope": {"release": 0}}]})", 22050, 88200},
        ReadRecipe{"SequenceStartsLate",
                   R"({"sequences": [{"start": 1, "bpm": 120, "notes": "A4/2", "envelope": {"release": 0}}]})", 22050,
                   27562}),
    [](const auto& info) { return std::string(info.param.name); });

// error is the whole message, compared exactly, so a change of wording or of a printed number
// breaks its case.
struct BrokenRecipe {
  const char* name;
  const char* recipe;
  const char* error;
};

class BrokenSoundRecipeTest : public testing::TestWithParam<BrokenRecipe> {};

TEST_P(BrokenSoundRecipeTest, IsOneLineNamingTheFileAndPlace) {
  const auto made = Synthesize(GetParam().recipe);
  // Stops the test here if the recipe was accepted, as std::get for a string would then throw.
  ASSERT_TRUE(std::holds_alternative<std::string>(made));
  EXPECT_EQ(std::get<std::string>(made), GetParam().error);
}

// The place is a path of field names with list positions counted from 0, so tones[1] is the second
// tone. Null for frequencyEnd or length is an error reported as nothing, not a field left out.
// Bounds are tested on the value as given, so 120.0000001 is refused and printed in full. In the
// last case each note lasts 60 s at one beat a minute, so three make 180 s, past the limit of 120.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BrokenSoundRecipeTest,
    testing::Values(
        BrokenRecipe{"NotAnObject", "[]", "pop.json: expected an object of fields, got []"},
        BrokenRecipe{"UnknownField", R"({"tones": [{"duration": 0.1}], "pitch": 2})", "pop.json: pitch: unknown field"},
        BrokenRecipe{"MisspelledNestedField", R"({"tones": [{"duration": 0.1, "envelope": {"hold": 1}}]})",
                     "pop.json: tones[0].envelope.hold: unknown field"},
        BrokenRecipe{"UnknownWave", R"({"tones": [{"duration": 0.1, "wave": "sinus"}]})",
                     "pop.json: tones[0].wave: expected one of \"sine\", \"square\", \"triangle\", \"saw\", \"noise\", "
                     "got \"sinus\""},
        BrokenRecipe{"NumberAsText", R"({"tones": [{"duration": "1"}]})",
                     "pop.json: tones[0].duration: expected a number, got \"1\""},
        BrokenRecipe{"ToneWithoutDuration", R"({"tones": [{"frequency": 300}]})",
                     "pop.json: tones[0].duration: missing, expected a number of seconds"},
        BrokenRecipe{"RateOutOfRange", R"({"sampleRate": 100, "tones": [{"duration": 0.1}]})",
                     "pop.json: sampleRate: expected a number from 8000 to 48000, got 100"},
        BrokenRecipe{"DurationJustPastItsBound", R"({"tones": [{"duration": 120.0000001}]})",
                     "pop.json: tones[0].duration: expected a number from 0.001 to 120, got 120.0000001"},
        BrokenRecipe{"SustainOutOfRange", R"({"tones": [{"duration": 0.1}, {"duration": 0.1, "envelope": {"sustain": 2}}]})",
                     "pop.json: tones[1].envelope.sustain: expected a number from 0 to 1, got 2"},
        BrokenRecipe{"SweepToNothing", R"({"tones": [{"duration": 0.1, "frequencyEnd": null}]})",
                     "pop.json: tones[0].frequencyEnd: expected a number, got nothing"},
        BrokenRecipe{"LengthOfNothing", R"({"length": null, "tones": [{"duration": 0.1}]})",
                     "pop.json: length: expected a number, got nothing"},
        BrokenRecipe{"ToneListNotAList", R"({"tones": {"duration": 0.1}})",
                     "pop.json: tones: expected an array, got {\"duration\":0.1}"},
        BrokenRecipe{"SequenceWithoutNotes", R"({"sequences": [{"bpm": 90}]})",
                     "pop.json: sequences[0].notes: missing, expected a string of notes"},
        BrokenRecipe{"BadNote", R"({"sequences": [{"notes": "C4 H4"}]})",
                     "pop.json: sequences[0].notes: 'H4' is not a note (e.g. C4, F#5, Bb3, -)"},
        BrokenRecipe{"BadNoteLength", R"({"sequences": [{"notes": "C4/0"}]})",
                     "pop.json: sequences[0].notes: 'C4/0': expected a positive length after /"},
        BrokenRecipe{"ToneFieldOnASequence", R"({"sequences": [{"notes": "C4", "frequency": 300}]})",
                     "pop.json: sequences[0].frequency: unknown field"},
        BrokenRecipe{"Silent", R"({"tones": [], "sequences": [{"notes": "- -"}]})",
                     "pop.json: no tones and no notes: the clip would be silent"},
        BrokenRecipe{"TooLong", R"({"sequences": [{"bpm": 1, "notes": "C4 C4 C4"}]})", "pop.json: longer than 120 s"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
