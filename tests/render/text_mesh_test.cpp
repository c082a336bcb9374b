/*
 * Checks that a text label takes its fields from a scene file and can be changed afterwards, and
 * that a wrong field name is refused with the file and the field in the error.
 */
#include <gtest/gtest.h>

#include "data/data_fixtures/data_fixture.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"

using namespace engine;

namespace {

using TextMeshTest = DataTest;

TEST_F(TextMeshTest, LoadsFromAFileAndTakesNewTextAndColour) {
  // LoadScene returns an error text, so nullopt means that the scene loaded.
  ASSERT_EQ(LoadScene(R"({"objects": [{"name": "Label", "components": [{"type": "TextMesh", "fields": {
      "text": "3", "color": "#FF0000", "fontSize": 0.5}}]}]})"),
            std::nullopt);
  auto* label = On<TextMesh>("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "3");
  // A colour written without alpha is read as opaque, hence the 1 at the end.
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(label->fontSize, 0.5f);

  label->SetText("GO!\nnow");
  label->SetColor({0, 1, 0, 0.5f});
  EXPECT_EQ(label->text, "GO!\nnow");
  EXPECT_EQ(label->color, (Color{0, 1, 0, 0.5f}));
  label->SetEnabled(false);
  EXPECT_FALSE(label->enabled());
}

TEST_F(TextMeshTest, AWrongFieldNamesTheFileAndPlace) {
  // The field is called color, so this spelling is unknown and the load must fail.
  auto error = LoadScene(R"({"objects": [{"name": "Label", "components": [{"type": "TextMesh", "fields": {
      "colour": "#FF0000"}}]}]})");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("scene.json"), std::string::npos) << *error;
  EXPECT_NE(error->find("colour"), std::string::npos) << *error;
}

}  // namespace
