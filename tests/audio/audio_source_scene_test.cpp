/*
 * Loads small JSON scenes holding one "Speaker" object with an AudioSource and checks what the
 * component looks like afterwards, or what error the load gives. SetUp puts a clip called "tone"
 * in the shared AudioClips registry before a scene is loaded, since a scene names its clip and the
 * load looks it up there. LoadScene returns nothing on success and the error text otherwise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_fixtures/data_fixture.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"

namespace {

class AudioSourceSceneTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    engine::AudioClips::Clear();
    // 8000 samples at 8000 a second make one second of silence.
    engine::AudioClips::Add(std::make_shared<const engine::AudioClip>("tone", 8000, std::vector<float>(8000)));
  }
  void TearDown() override {
    engine::AudioClips::Clear();
    DataTest::TearDown();
  }
  static std::string SceneWith(const std::string& fields) {
    return R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "fields": )" + fields + "}]}]}";
  }
};

TEST_F(AudioSourceSceneTest, ClipByNameAndPlayOnAwake) {
  ASSERT_EQ(LoadScene(SceneWith(R"({"clip": "tone", "loop": true, "playOnAwake": true, "volume": 0.4, "pitch": 1.5})")),
            std::nullopt);
  auto* source = On<engine::AudioSource>("Speaker");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip, nullptr);
  EXPECT_EQ(source->clip->name(), "tone");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
}

TEST_F(AudioSourceSceneTest, OutOfRangeVolumeAndPitchAreHeldToTheirRanges) {
  // Out of range is no error here: the load succeeds, with volume 5 held to 1 and pitch 0 raised
  // to 0.01.
  ASSERT_EQ(LoadScene(SceneWith(R"({"clip": "tone", "volume": 5, "pitch": 0})")), std::nullopt);
  auto* source = On<engine::AudioSource>("Speaker");
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume(), 1);
  EXPECT_FLOAT_EQ(source->pitch(), 0.01f);
}

TEST_F(AudioSourceSceneTest, UnknownClipStopsTheLoadNamingIt) {
  const auto error = LoadScene(SceneWith(R"({"clip": "tnoe"})"));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("scene.json"), std::string::npos) << *error;
  EXPECT_NE(error->find("clip"), std::string::npos) << *error;
  EXPECT_NE(error->find("'tnoe'"), std::string::npos) << *error;
}

TEST_F(AudioSourceSceneTest, NullClipIsNoClip) {
  // An explicit null loads without error, unlike an unknown name, and playOnAwake then has nothing
  // to start.
  ASSERT_EQ(LoadScene(SceneWith(R"({"clip": null, "playOnAwake": true})")), std::nullopt);
  auto* source = On<engine::AudioSource>("Speaker");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, nullptr);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
