// Which canvases draw, and in what order: by sorting order, then scene order, whatever
// order they were switched on in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"
#include "scene/world_fixture.h"

namespace {

class CanvasOrderTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::InstallUi(world());
    engine::InstallUiDrawing(world());
  }

  // A canvas whose one full-screen image is tinted with a red of `mark` tenths.
  engine::Canvas& CanvasMarked(const std::string& name, int sortingOrder, int mark,
                               engine::GameObject* parent = nullptr) {
    engine::GameObject& object = world().CreateObject(name, parent ? &parent->transform() : nullptr);
    auto* canvas = object.AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    object.AddComponent<engine::RectLayout>();
    engine::GameObject& picture = world().CreateObject(name + " picture", &object.transform());
    auto* layout = picture.AddComponent<engine::RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    picture.AddComponent<engine::Image>()->color = {static_cast<float>(mark) / 10, 0, 0, 1};
    return *canvas;
  }

  // The marks of the quads drawn this frame, in drawing order.
  std::vector<int> MarksDrawn() {
    world().Tick(1.0 / 60);
    std::vector<int> marks;
    for (const engine::UiQuad& quad : engine::CurrentUiDrawList().quads)
      marks.push_back(static_cast<int>(quad.color.r * 10 + 0.5f));
    return marks;
  }
};

TEST_F(CanvasOrderTest, CanvasesDrawBySortingOrderThenSceneOrder) {
  engine::Canvas& first = CanvasMarked("first", 1, 1);
  engine::Canvas& second = CanvasMarked("second", 0, 2);
  engine::Canvas& third = CanvasMarked("third", 1, 3);
  engine::GameObject* holder = &world().CreateObject("holder");
  CanvasMarked("nested", -5, 4, &first.gameObject());
  CanvasMarked("held", 1, 5, holder);
  const struct {
    const char* change;
    std::function<void()> apply;
    std::vector<int> marks;
  } steps[] = {
      // A canvas inside another draws as part of it, not by its own order.
      {"as made", [] {}, {2, 1, 4, 3, 5}},
      {"the first switched off", [&] { first.SetEnabled(false); }, {2, 3, 5}},
      {"and on again, after the others", [&] { first.SetEnabled(true); }, {2, 1, 4, 3, 5}},
      {"the third's object switched off", [&] { third.gameObject().SetActive(false); }, {2, 1, 4, 5}},
      {"and on again", [&] { third.gameObject().SetActive(true); }, {2, 1, 4, 3, 5}},
      {"the second's order raised", [&] { second.sortingOrder = 2; }, {1, 4, 3, 5, 2}},
      {"a canvas under a plain object switched off with it", [&] { holder->SetActive(false); }, {1, 4, 3, 2}},
      {"the first destroyed", [&] { world().DestroyImmediate(first.gameObject()); }, {3, 2}},
  };
  for (const auto& step : steps) {
    step.apply();
    EXPECT_EQ(MarksDrawn(), step.marks) << step.change;
  }
}

}  // namespace
