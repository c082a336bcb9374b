/*
 * Feeds scene and asset text to the loader and checks the live objects, shared assets and error
 * text that come back. One scene, kEveryKind, and one checker, ExpectEveryKind, serve both the
 * load test and the clone test, so the two paths are held to the same result. The scene refers to
 * a template and a tuning asset by name, which is why SetUp writes both files before a test loads
 * anything. The later tests write their own small inputs for colours, derived components, asset
 * lookup, error text and text lists, and the last one checks a field declaration without a world.
 */
#include <cmath>

#include "data/data_fixtures/data_fixture.h"
#include "platform/base/debug_log.h"

// The probes are registered once, here, for every data test.
ENGINE_REGISTER_COMPONENT(probe::Partner);
ENGINE_REGISTER_COMPONENT(probe::SpecialPartner);
ENGINE_REGISTER_COMPONENT(probe::Plain);
ENGINE_REGISTER_COMPONENT(probe::AllKinds);
// These strings are the spellings used in files: "Angry" in a scene must read as
// probe::Mood::Angry.
ENGINE_ENUM(probe::Mood, {{"Calm", probe::Mood::Calm}, {"Angry", probe::Mood::Angry}, {"Sleepy", probe::Mood::Sleepy}});
ENGINE_REGISTER_ASSET(probe::Tuning);
ENGINE_REGISTER_ASSET(probe::OtherTuning);

namespace {

using engine::Color;
using engine::Vector3;

// For values that pass through a rotation or an 8-bit colour channel. Numbers such as 2.5 and
// 0.125 have exact binary forms and are compared with plain equality.
constexpr float kTolerance = 1e-4f;

// The references to "flag" come before the object that defines it, so they can't be resolved in
// one pass from top to bottom. "helper" is the id of a component, while "flag" and "hero" are ids
// of objects. 5000000000 doesn't fit in 32 bits and 255 is the largest uint8_t, so a narrowed big
// or small would show up. The numbers also differ from the defaults in AllKinds, so a skipped
// field fails.
const char* kEveryKind = R"({"objects": [
  {"id": "hero", "name": "Hero", "tag": "Player", "layer": "OnFloor", "position": [1, 2, 3],
   "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [
     {"type": "AllKinds", "fields": {
        "count": -7, "big": 5000000000, "small": 255, "speed": 2.5, "precise": 0.125, "flag": true,
        "label": "run", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [90, 0, 0],
        "tint": "#FF000080", "mood": "Angry", "capacities": [3, 5, 8], "switches": [true, false],
        "grid": [[1], [2, 3]], "colors": [[0, 1, 0], [0, 0, 1, 0.5]],
        "keys": {"playerName": "hero", "slot": 2}, "moreKeys": [{"slot": 1}, {"slot": 4}],
        "marker": {"ref": "flag"}, "target": {"ref": "flag"}, "partner": {"ref": "helper"},
        "anything": {"ref": "flag"}, "points": [{"ref": "flag"}, null, {"ref": "hero"}],
        "spawn": "Runner", "tuning": "Tuning"}},
     {"type": "Partner", "id": "helper", "fields": {"value": 9}}],
   "children": [
     {"id": "flag", "name": "Flag", "layer": 12, "active": false,
      "components": [{"type": "Partner", "fields": {"value": 1}}]}]}
]})";

class DataFieldsTest : public DataTest {
 protected:
  void SetUp() override {
    // Must run first: it creates the folder that the two writes below go into.
    DataTest::SetUp();
    Write("templates/Runner.json", R"({"name": "Runner", "components": [{"type": "Plain"}]})");
    // The colours use both spellings, hex text and a number array, inside one list.
    Write("settings/Tuning.json",
          R"({"type": "Tuning", "fields": {"speed": 4, "teamColors": ["#00FF00", [1, 0, 0]], "runner": "Runner"}})");
  }

  // Expected targets are looked up from the hero passed in, never from the world by name. Given a
  // clone, each handle must therefore point inside the clone, and one still aimed at the original
  // fails.
  static void ExpectEveryKind(const engine::GameObject& hero) {
    auto* all = hero.GetComponent<probe::AllKinds>();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count, -7);
    EXPECT_EQ(all->big, 5000000000);
    EXPECT_EQ(all->small, 255);
    EXPECT_EQ(all->speed, 2.5f);
    EXPECT_EQ(all->precise, 0.125);
    EXPECT_TRUE(all->flag);
    EXPECT_EQ(all->label, "run");
    EXPECT_EQ(all->v2, (engine::Vector2{1, 2}));
    EXPECT_EQ(all->v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(all->v4, (engine::Vector4{1, 2, 3, 4}));
    // Turning a vector checks what the rotation does, so either sign of the same quaternion
    // passes.
    const Vector3 turned = all->turn * Vector3::forward();
    EXPECT_NEAR(turned.y, -1, kTolerance);  // +90 about x pitches forward down
    EXPECT_NEAR(all->tint.r, 1, kTolerance);
    // The last two hex digits are alpha: 0x80 is 128, giving 128/255, about 0.502.
    EXPECT_NEAR(all->tint.a, 128 / 255.0f, kTolerance);
    EXPECT_EQ(all->mood, probe::Mood::Angry);
    EXPECT_EQ(all->capacities, (std::vector<int>{3, 5, 8}));
    EXPECT_EQ(all->switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(all->grid, (std::vector<std::vector<float>>{{1}, {2, 3}}));
    EXPECT_EQ(all->colors[0], (Color{0, 1, 0, 1}));
    EXPECT_EQ(all->colors[1], (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(all->keys.playerName, "hero");
    EXPECT_EQ(all->keys.slot, 2);
    ASSERT_EQ(all->moreKeys.size(), 2u);
    EXPECT_EQ(all->moreKeys[1].slot, 4);
    EXPECT_EQ(all->moreKeys[1].playerName, "playerName");  // absent members keep defaults

    ASSERT_EQ(hero.childCount(), 1);
    engine::GameObject& flag = hero.child(0);
    EXPECT_EQ(all->marker.Get(), &flag);
    EXPECT_EQ(all->target.Get(), &flag.transform());
    // Both the hero and its child carry a Partner. The reference names the component id "helper",
    // so the one on the hero must be chosen.
    EXPECT_EQ(all->partner.Get(), hero.GetComponents<probe::Partner>().at(0));
    EXPECT_EQ(all->anything.Get(), flag.GetComponent<probe::Partner>());  // the object's first component
    ASSERT_EQ(all->points.size(), 3u);
    EXPECT_EQ(all->points[0].Get(), &flag.transform());
    // A null entry stays in the list as an empty handle, which keeps the hero at index 2.
    EXPECT_FALSE(all->points[1]);
    EXPECT_EQ(all->points[2].Get(), &hero.transform());
    EXPECT_EQ(all->spawn.name(), "Runner");
    ASSERT_TRUE(all->tuning);
    EXPECT_EQ(all->tuning->speed, 4);
    EXPECT_EQ(all->tuning->runner.name(), "Runner");
    EXPECT_EQ(all->tuning->teamColors.at(0), (Color{0, 1, 0, 1}));
  }
};

TEST_F(DataFieldsTest, EveryFieldKindIsReadFromAScene) {
  ASSERT_EQ(LoadScene(kEveryKind), std::nullopt);
  engine::GameObject* hero = world().Find("Hero");
  ASSERT_NE(hero, nullptr);
  ExpectEveryKind(*hero);

  EXPECT_EQ(hero->tag(), "Player");
  // The hero's layer is given by name, "OnFloor", and must come out as 7. The child below gives
  // its layer as the number 12.
  EXPECT_EQ(hero->layer(), 7);
  EXPECT_EQ(hero->transform().localPosition(), (Vector3{1, 2, 3}));
  // A turn of 90 degrees about y swings forward onto +x.
  EXPECT_NEAR(hero->transform().forward().x, 1, kTolerance);
  EXPECT_EQ(hero->transform().localScale(), (Vector3{2, 2, 2}));
  const engine::GameObject& flag = hero->child(0);
  EXPECT_EQ(flag.layer(), 12);
  EXPECT_FALSE(flag.activeSelf());
}

TEST_F(DataFieldsTest, EveryFieldKindSurvivesACloneOfALiveObject) {
  ASSERT_EQ(LoadScene(kEveryKind), std::nullopt);
  // The original stays alive beside the copy, so a handle that wasn't remapped would still look
  // valid and only the address comparison reveals it.
  engine::GameObject* copy = engine::Instantiate(*world().Find("Hero"));
  ASSERT_NE(copy, nullptr);
  ExpectEveryKind(*copy);
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 7);
  EXPECT_FALSE(copy->child(0).activeSelf());
}

TEST_F(DataFieldsTest, ColoursComeInThreeSpellings) {
  struct Case {
    const char* json;
    Color expected;
  };
  // In the hex case 0x33 is 51 and 51/255 = 0.2, while 0x66 is 102 and gives 0.4. Where alpha is
  // left out, it must be 1.
  const Case cases[] = {
      {R"([0.5, 0.25, 1])", {0.5f, 0.25f, 1, 1}},
      {R"([0.5, 0.25, 1, 0])", {0.5f, 0.25f, 1, 0}},
      {R"("#3366ff")", {0.2f, 0.4f, 1, 1}},
  };
  for (const auto& c : cases) {
    // Every case names its object "A", so the previous one has to go before the lookup by name.
    world().Reset();
    ASSERT_EQ(LoadScene(std::string(R"({"objects": [{"name": "A", "components": [{"type": "AllKinds", "fields": {"tint": )") +
                        c.json + "}}]}]}"),
              std::nullopt)
        << c.json;
    const Color tint = On<probe::AllKinds>("A")->tint;
    EXPECT_NEAR(tint.r, c.expected.r, kTolerance) << c.json;
    EXPECT_NEAR(tint.g, c.expected.g, kTolerance) << c.json;
    EXPECT_NEAR(tint.b, c.expected.b, kTolerance) << c.json;
    EXPECT_NEAR(tint.a, c.expected.a, kTolerance) << c.json;
  }
}

TEST_F(DataFieldsTest, AReferenceToADerivedComponentFillsABaseHandle) {
  // The reference names the object, not a component. Plain comes first on B but doesn't fit a
  // Handle<Partner>, so the search must pass over it and settle on SpecialPartner.
  ASSERT_EQ(LoadScene(R"({"objects": [
    {"name": "A", "components": [{"type": "AllKinds", "fields": {"partner": {"ref": "b"}}}]},
    {"id": "b", "name": "B", "components": [{"type": "Plain"}, {"type": "SpecialPartner", "fields": {"value": 3}}]}
  ]})"),
            std::nullopt);
  auto* partner = On<probe::AllKinds>("A")->partner.Get();
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner, On<probe::SpecialPartner>("B"));
  EXPECT_EQ(partner->value, 3);
}

TEST_F(DataFieldsTest, TuningAssetsAreLoadedOnceAndShared) {
  const probe::Tuning* first = engine::Assets::Get<probe::Tuning>("Tuning");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->speed, 4);
  // Comparing addresses, not contents, is what shows that the second lookup reuses the first
  // object.
  EXPECT_EQ(engine::Assets::Get<probe::Tuning>("Tuning"), first);

  // Declared after the successful lookups, so just the two that are expected to fail run under the
  // capture.
  engine::Debug::ScopedLogCapture capture;
  EXPECT_EQ(engine::Assets::Get<probe::OtherTuning>("Tuning"), nullptr);  // the file holds another type
  EXPECT_EQ(engine::Assets::Get<probe::Tuning>("Missing"), nullptr);
}

TEST_F(DataFieldsTest, AssetErrorsNameTheAssetFile) {
  Write("settings/Broken.json", R"({"type": "Tuning", "fields": {"speed": "fast"}})");
  std::string error;
  // This form takes the type at run time and passes the error text back through the pointer. The
  // message holds the file path, then the path to the field, then what was expected and found.
  EXPECT_EQ(engine::Assets::GetErased(typeid(probe::Tuning), "Broken", &error), nullptr);
  EXPECT_EQ(error, Path("settings/Broken.json") + ": fields.speed: expected a number, got \"fast\"");
}

TEST_F(DataFieldsTest, TextListsAndFolderListings) {
  // Five lines go in and three come out: the carriage return after Ann is stripped, and the empty
  // line and the one holding only spaces are dropped.
  Write("text/names.txt", "Ann\r\n\nBo\n  \nCy");
  // Written in reverse order, so the listing below has to be sorted and can't just follow
  // creation.
  Write("scenes/b.json", "{}");
  Write("scenes/a.json", "{}");
  EXPECT_EQ(engine::Assets::Text("names"), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
  EXPECT_EQ(engine::Assets::FilesIn("scenes"), (std::vector<std::string>{"a.json", "b.json"}));
  engine::Debug::ScopedLogCapture capture;
  EXPECT_TRUE(engine::Assets::Text("missing").empty());
}

}  // namespace

namespace {

// The field list written after `private:` still reaches the data layer.
class FieldsListedInPrivate : public engine::Component {
 public:
  int count = 0;
  // Not in the list below, although the listed speed_ is declared under this same name.
  float speed = 1;

 private:
  ENGINE_FIELDS(count, speed_);
  float speed_ = 0;
};

TEST(FieldDeclaration, AListWrittenInAPrivatePartIsStillDeclared) {
  const engine::FieldList& fields = engine::FieldsOf<FieldsListedInPrivate>();
  // Stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(fields.fields.size(), 2u);
  EXPECT_EQ(fields.fields[0].name, "count");
  EXPECT_EQ(fields.fields[1].name, "speed") << "a trailing '_' is not part of the name";
}

}  // namespace
