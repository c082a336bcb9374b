/*
 * Checks that text files and pictures are found by bare names, and that the device model query has
 * a usable answer. The asset tests write real files under text/ or pictures/ through the data
 * fixture, then ask for them without root folder or extension. Pictures live in a cache shared by
 * the whole process, so the fixture empties it around each test. Failures are read from a log
 * capture or from the error string given to Pictures::Get.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "data/data_fixtures/data_fixture.h"
#include "platform/base/debug_log.h"
#include "platform/data/assets.h"
#include "platform/ui/sprite.h"
#include "platform/ui/system_info.h"

namespace {

using engine::Assets;
using engine::Pictures;

class AssetsByNameTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A picture cached by an earlier test could otherwise answer for a file of the same name that
    // this test writes itself. Clearing again in TearDown keeps this test's pictures from the next
    // one.
    Pictures::ClearCache();
  }
  void TearDown() override {
    Pictures::ClearCache();
    DataTest::TearDown();
  }
  // A w x h picture of one colour.
  void WritePng(const std::string& relative, int width, int height) {
    // stb opens the path for writing but makes no folders, so the fixture's Write puts an empty
    // file there first and stb then overwrites it.
    Write(relative, "");
    // Four bytes a pixel, so 4 x 3 takes 48 bytes. Every byte is 200, alpha included.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 200);
    // The last argument is the length of a row in bytes. A failed ASSERT leaves only this helper,
    // and the calling test carries on.
    ASSERT_NE(stbi_write_png(Path(relative).c_str(), width, height, 4, rgba.data(), width * 4), 0);
  }
  void WriteJpeg(const std::string& relative, int width, int height) {
    Write(relative, "");
    // JPEG has no alpha, so there are three bytes a pixel here: 5 x 2 takes 30. The 90 passed
    // below is the quality.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 200);
    ASSERT_NE(stbi_write_jpg(Path(relative).c_str(), width, height, 3, rgb.data(), 90), 0);
  }
};

TEST_F(AssetsByNameTest, TextAssetIsItsNonBlankLines) {
  // Covers both line endings, an empty line, a line of spaces only and a last line with no ending.
  // The tab before Zed is kept, so lines lose their carriage return but are not trimmed.
  Write("text/botNames.txt", "Ann\r\n\r\nBo Li\n   \n\tZed\nlast");
  EXPECT_EQ(Assets::Text("botNames"), (std::vector<std::string>{"Ann", "Bo Li", "\tZed", "last"}));
}

TEST_F(AssetsByNameTest, WholeTextAssetIsKeptByteForByte) {
  const std::string stored = "Ann\r\n\nBo\n";
  Write("text/botNames.txt", stored);
  EXPECT_EQ(Assets::TextAsset("botNames"), stored);
}

// Reported once however many screens ask for it.
TEST_F(AssetsByNameTest, MissingTextAssetIsEmptyAndNamesTheFileOnce) {
  engine::Debug::ScopedLogCapture log;
  EXPECT_FALSE(Assets::TextAsset("nobody").has_value());
  EXPECT_TRUE(Assets::Text("nobody").empty());
  // The first call reports the miss and the second, for the same name, adds nothing. ASSERT stops
  // here on a wrong count, before Lines()[0] is read.
  ASSERT_EQ(log.Count(engine::Debug::Level::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("text/nobody.txt"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(AssetsByNameTest, EveryPictureOfAFolderSortedByName) {
  // Written in reverse order of name, so the sorted result can't come from the order of creation.
  WritePng("pictures/Flags/se.png", 4, 3);
  WritePng("pictures/Flags/br.png", 2, 2);
  WritePng("pictures/Other/xx.png", 1, 1);
  Write("pictures/Flags/notes.txt", "not a picture");
  const auto flags = Pictures::InFolder("Flags");
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(flags[0]->name, "Flags/br");
  EXPECT_EQ(flags[1]->name, "Flags/se");
  ASSERT_TRUE(flags[1]->texture);
  EXPECT_EQ(flags[1]->texture->width, 4);
  EXPECT_EQ(flags[1]->texture->height, 3);
  EXPECT_EQ(Pictures::Get("Flags/se"), flags[1]) << "loaded once and shared";
}

TEST_F(AssetsByNameTest, BrokenPictureIsLeftOutWithAMessage) {
  WritePng("pictures/Flags/ok.png", 2, 2);
  Write("pictures/Flags/broken.png", "this is not a png");
  engine::Debug::ScopedLogCapture log;
  const auto flags = Pictures::InFolder("Flags");
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0]->name, "Flags/ok");
  // More than one message is allowed, but the first has to name the broken file.
  ASSERT_GE(log.Count(engine::Debug::Level::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("broken.png"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(AssetsByNameTest, JpegPictureIsFoundByNameAsAPngIs) {
  WriteJpeg("pictures/Photos/beach.jpg", 5, 2);
  std::string error;
  const auto beach = Pictures::Get("Photos/beach", error);
  ASSERT_TRUE(beach) << error;
  ASSERT_TRUE(beach->texture);
  EXPECT_EQ(beach->texture->width, 5);
  EXPECT_EQ(beach->texture->height, 2);
  // Loaded pixels have four channels even though the file stores three: 5 x 2 x 4 is 40 bytes.
  EXPECT_EQ(beach->texture->pixels.size(), 5u * 2 * 4);
}

TEST_F(AssetsByNameTest, PictureThatDoesNotLoadNamesTheFileAndWhy) {
  Write("pictures/Flags/broken.png", "this is not a png");
  std::string error;
  EXPECT_FALSE(Pictures::Get("Flags/none", error));
  EXPECT_EQ(error, Path("pictures/Flags/none.png") + ": no such picture");
  // The same string is passed again, so the new message has to replace the earlier one, not be
  // added to it.
  EXPECT_FALSE(Pictures::Get("Flags/broken", error));
  EXPECT_EQ(error, Path("pictures/Flags/broken.png") + ": unknown image type");
}

TEST_F(AssetsByNameTest, MissingFolderHasNoPictures) {
  engine::Debug::ScopedLogCapture log;
  EXPECT_TRUE(Pictures::InFolder("Nowhere").empty());
}

TEST(SystemInfo, DeviceModelIsAPlainNonEmptyString) {
  const std::string model = engine::SystemInfo::deviceModel();
  EXPECT_FALSE(model.empty());
  EXPECT_EQ(model.find('\n'), std::string::npos);
}

TEST(SystemInfo, AStandInAnswersForTheDeviceUntilItIsTakenAway) {
  const std::string platform = engine::SystemInfo::deviceModel();
  engine::SystemInfo::SetModelQueryForTests([] { return std::string("iPhone11,6"); });
  EXPECT_EQ(engine::SystemInfo::deviceModel(), "iPhone11,6");
  engine::SystemInfo::SetModelQueryForTests([] { return std::string(); });
  EXPECT_EQ(engine::SystemInfo::deviceModel(), platform) << "never empty";
  // The query outlives the test, so null takes it away before other tests ask for the model.
  engine::SystemInfo::SetModelQueryForTests(nullptr);
  EXPECT_EQ(engine::SystemInfo::deviceModel(), platform);
}

}  // namespace
