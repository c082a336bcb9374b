/*
 * Checks that a scene which cannot be loaded is refused as a whole. A table pairs pieces of scene
 * text with the exact message expected, and one test loads them in turn into a world that holds a
 * single sentinel object, then checks the message, the sentinel and the wake log. The fixture
 * first writes the templates and the settings file that some rows refer to by name. Smaller tests
 * cover a scene file that does not exist, instantiating a template that fails, and a scene index
 * past the project's list.
 */
#include "data/data_fixtures/data_fixture.h"
#include "platform/base/debug_log.h"

namespace {

// One row of the table. The scene is passed to LoadScene as text, and the expected message is
// compared for equality, so a change of wording in the loader has to be followed here to the
// letter.
struct BrokenFile {
  // Shown by SCOPED_TRACE when a check fails; the rows share one test, so this text tells them
  // apart.
  const char* what;
  const char* scene;
  const char* expected;  // after "<scene file>: "; a leading "@" names a template file instead
};

// Two valid objects come first in most cases: a failed load must not leave them behind.
#define VALID_PREFIX R"({"objects": [{"name": "A", "components": [{"type": "AllKinds"}]}, {"name": "B"}, )"

const BrokenFile kBrokenFiles[] = {
    {"syntax error", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "line 2, column 16: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"not a scene", R"([1, 2])", R"(expected {"objects": [...]})"},
    {"unknown top-level key", R"({"objetcs": []})", R"(objetcs: unknown key (a scene has "objects"))"},
    {"unknown component type", VALID_PREFIX R"({"components": [{"type": "Nope"}]}]})",
     R"(objects[2].components[0].type: unknown component type "Nope")"},
    {"transform listed as a component", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
     R"(objects[0].components[0].type: unknown component type "Transform")"},
    {"unknown field", VALID_PREFIX R"({"components": [{"type": "Partner", "fields": {"sped": 1}}]}]})",
     "objects[2].components[0].fields.sped: unknown field; Partner has value, next"},
    {"field on a type without fields", R"({"objects": [{"components": [{"type": "Plain", "fields": {"x": 1}}]}]})",
     "objects[0].components[0].fields.x: unknown field; Plain has no fields"},
    {"wrong value type", VALID_PREFIX R"({"components": [{"type": "AllKinds", "fields": {"speed": "fast"}}]}]})",
     R"(objects[2].components[0].fields.speed: expected a number, got "fast")"},
    {"real for an integer", R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"count": 2.5}}]}]})",
     "objects[0].components[0].fields.count: expected an integer, got 2.5"},
    {"integer out of range", R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"small": 256}}]}]})",
     "objects[0].components[0].fields.small: expected a smaller integer, got 256"},
    {"bad list element", R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"capacities": [1, "x"]}}]}]})",
     R"(objects[0].components[0].fields.capacities[1]: expected an integer, got "x")"},
    {"array of wrong length",
     R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"colors": [[0, 0, 0]]}}]}]})",
     "objects[0].components[0].fields.colors: expected an array of 2 values, got [[0,0,0]]"},
    {"vector of wrong length", R"({"objects": [{"position": [1, 2]}]})",
     "objects[0].position: expected [x, y, z], got [1,2]"},
    {"bad colour", R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"tint": "#12"}}]}]})",
     R"(objects[0].components[0].fields.tint: expected a colour [r, g, b], [r, g, b, a] or "#RRGGBB[AA]", got "#12")"},
    {"unknown field of a nested record",
     R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"moreKeys": [{"slot": 1}, {"slott": 2}]}}]}]})",
     "objects[0].components[0].fields.moreKeys[1].slott: unknown field"},
    {"dangling reference", VALID_PREFIX R"({"components": [{"type": "AllKinds", "fields": {"marker": {"ref": "ghost"}}}]}]})",
     R"(objects[2].components[0].fields.marker: dangling reference: no object or component has the id "ghost" in this file)"},
    {"reference written as a bare string",
     R"({"objects": [{"id": "a", "components": [{"type": "AllKinds", "fields": {"marker": "a"}}]}]})",
     R"(objects[0].components[0].fields.marker: expected a reference {"ref": "<id>"} or null, got "a")"},
    {"reference to a component of another type",
     R"({"objects": [{"components": [{"type": "Plain", "id": "p"}, {"type": "AllKinds", "fields": {"partner": {"ref": "p"}}}]}]})",
     R"(objects[0].components[1].fields.partner: expected a reference to a Partner, got "p" (a Plain))"},
    {"reference to an object without that component",
     R"({"objects": [{"id": "a", "components": [{"type": "AllKinds", "fields": {"partner": {"ref": "a"}}}]}]})",
     R"(objects[0].components[0].fields.partner: expected a reference to a Partner, but "a" has none)"},
    {"id used twice", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
     R"(objects[1].id: the id "a" is used twice in this file)"},
    {"unknown enum name", VALID_PREFIX R"({"components": [{"type": "AllKinds", "fields": {"mood": "Happy"}}]}]})",
     R"(objects[2].components[0].fields.mood: expected one of "Calm", "Angry", "Sleepy", got "Happy")"},
    {"unknown template placed", VALID_PREFIX R"({"template": "Nope"}]})", R"(objects[2].template: unknown template "Nope")"},
    {"unknown template named by a field",
     R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"spawn": "Nope"}}]}]})",
     R"(objects[0].components[0].fields.spawn: unknown template "Nope")"},
    {"unknown asset", R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"tuning": "Nope"}}]}]})",
     R"(objects[0].components[0].fields.tuning: unknown asset "Nope")"},
    {"asset of another type", R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"tuning": "Other"}}]}]})",
     R"(objects[0].components[0].fields.tuning: expected an asset of type Tuning, got "Other" (a OtherTuning))"},
    {"unknown tag", VALID_PREFIX R"({"tag": "Boss"}]})", R"(objects[2].tag: unknown tag "Boss" (not in the project's tags))"},
    {"unknown layer name", R"({"objects": [{"layer": "Lava"}]})", R"(objects[0].layer: unknown layer "Lava")"},
    {"layer number out of range", R"({"objects": [{"layer": 32}]})",
     "objects[0].layer: expected a layer name or a number from 0 to 31, got 32"},
    {"unknown object key", R"({"objects": [{"nmae": "A"}]})",
     "objects[0].nmae: unknown key (an object has id, name, tag, layer, active, position, rotation, scale, "
     "components, children or template)"},
    {"error deep in the children", R"({"objects": [{"children": [{}, {"children": [{"active": 1}]}]}]})",
     "objects[0].children[1].children[0].active: expected true or false, got 1"},
    {"error inside a placed template", R"({"objects": [{"template": "BadInside"}]})",
     R"(@BadInside.json: children[0].components[0].fields.value: expected an integer, got "x")"},
    {"template placing itself", R"({"objects": [{"template": "Loop"}]})",
     R"(@Loop.json: children[0].template: the template "Loop" places itself)"},
    {"template named by a field is broken inside",
     R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"spawn": "BadInside"}}]}]})",
     R"(@BadInside.json: children[0].components[0].fields.value: expected an integer, got "x")"},
    {"override of an unknown child", R"({"objects": [{"template": "Good", "overrides": {"Arm/Partner.value": 2}}]})",
     R"(objects[0].overrides.Arm/Partner.value: the template has no child "Arm" under "Good")"},
    {"override of a missing component", R"({"objects": [{"template": "Good", "overrides": {"AllKinds.count": 2}}]})",
     R"(objects[0].overrides.AllKinds.count: "Good" has no AllKinds component)"},
    {"override of an unknown field", R"({"objects": [{"template": "Good", "overrides": {"Partner.valeu": 2}}]})",
     "objects[0].overrides.Partner.valeu: unknown field; Partner has value, next"},
    {"override with a bad value", R"({"objects": [{"template": "Good", "overrides": {"Hand/Partner.value": true}}]})",
     "objects[0].overrides.Hand/Partner.value: expected an integer, got true"},
    {"override key without a field", R"({"objects": [{"template": "Good", "overrides": {"Partner": 2}}]})",
     R"(objects[0].overrides.Partner: expected "<ComponentType>.<field>" or "<child/path>/<ComponentType>.<field>")"},
    {"override reference resolves in the placing file",
     R"({"objects": [{"template": "Good", "overrides": {"Partner.next": {"ref": "inside"}}}]})",
     R"(objects[0].overrides.Partner.next: dangling reference: no object or component has the id "inside" in this file)"},
};

// Supplies the files that the rows and the template test name. A row's scene text changes on each
// pass of the loop, while these files stay in place for the whole test.
class DataLoaderErrorsTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Valid JSON with a wrong value one level down, since Partner's value is an integer. Scenes
    // refer to the template by its file name, BadInside, and not by the "Bad" written inside it.
    Write("templates/BadInside.json",
          R"({"name": "Bad", "children": [{"components": [{"type": "Partner", "fields": {"value": "x"}}]}]})");
    // Its child places the same template again, so expanding it would have no end. The error is
    // expected at that inner placement, in this file.
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    // The override rows depend on this exact shape. "Hand/Partner.valeu" style paths need a child
    // Hand with a Partner, "Arm/Partner.value" must find no such child, and "AllKinds.count" must
    // find no such component on the root. The id "inside" exists here so that a scene's override
    // naming it still fails, which shows that the reference is looked up in the placing file.
    Write("templates/Good.json", R"({"name": "Good", "components": [{"type": "Partner", "id": "inside"}],
        "children": [{"name": "Hand", "components": [{"type": "Partner"}]}]})");
    // An asset that exists but has type OtherTuning, so a field wanting a Tuning fails on the
    // type, where "Nope" fails as unknown.
    Write("settings/Other.json", R"({"type": "OtherTuning", "fields": {"count": 1}})");
  }
};

// The checks in the loop use EXPECT, so one failing row does not hide the results of the rows
// after it.
TEST_F(DataLoaderErrorsTest, ABrokenFileFailsWholeWithOneMessageAndChangesNothing) {
  for (const auto& broken : kBrokenFiles) {
    SCOPED_TRACE(broken.what);
    world().Reset();
    // Stands for whatever the world held before the load. A loader that emptied the world first
    // would lose it, and one that built objects while reading would push the count past 1, to at
    // least 3 for a row that begins with A and B.
    world().CreateObject("Sentinel");
    // Cleared after the reset and the new object, so that whatever the log holds later comes from
    // this row's load.
    probe::AwakeLog().clear();

    auto error = LoadScene(broken.scene);

    std::string expected = broken.expected;
    if (expected.front() == '@') {
      // In "@BadInside.json: children[0]..." the first colon is at index 15, so substr(1, 14)
      // gives "BadInside.json" and substr(15) keeps the colon and the rest. The first colon has to
      // be the one that ends the file name, as the messages contain more of them.
      const size_t colon = expected.find(':');
      expected = Path("templates/" + expected.substr(1, colon - 1)) + expected.substr(colon);
    } else {
      expected = Path("scenes/scene.json") + ": " + expected;
    }
    // An empty optional equals no string, so a broken file that loads without complaint fails here
    // as well.
    EXPECT_EQ(error, expected);
    EXPECT_EQ(world().objectCount(), 1u);
    EXPECT_NE(world().Find("Sentinel"), nullptr);
    // Catches a load that woke components and then removed them again, which the object count
    // alone would not show.
    EXPECT_TRUE(probe::AwakeLog().empty());
  }
}

// Calls LoadSceneFile directly, since the fixture's LoadScene takes the scene's text rather than a
// path.
TEST_F(DataLoaderErrorsTest, AMissingSceneFileIsAnError) {
  EXPECT_EQ(engine::LoadSceneFile(Path("scenes/none.json")), Path("scenes/none.json") + ": does not exist");
}

TEST_F(DataLoaderErrorsTest, InstantiatingABrokenTemplateLogsAndReturnsNothing) {
  // Has to be in scope before the calls below, so that what they log is captured.
  engine::Debug::ScopedLogCapture capture;
  EXPECT_EQ(engine::Instantiate(engine::TemplateRef("BadInside")), nullptr);
  EXPECT_EQ(engine::Instantiate(engine::TemplateRef("Nope")), nullptr);
  EXPECT_EQ(world().objectCount(), 0u);
  // Asserted, because the next check reads Lines()[0] and needs at least one line. That line
  // belongs to BadInside, which is instantiated first.
  ASSERT_EQ(capture.Count(engine::Debug::Level::Error), 2u);
  EXPECT_EQ(capture.Lines()[0].text,
            Path("templates/BadInside.json") + R"(: children[0].components[0].fields.value: expected an integer, got "x")");
}

TEST_F(DataLoaderErrorsTest, TheSceneLoaderReportsAnIndexOutsideTheSceneList) {
  // One past the project's list, whatever its length.
  const int outside = static_cast<int>(engine::ProjectSettings::Get().scenes().size());
  // With 3 scenes in the project, 4 is passed here and index 3 is loaded: inside the number given
  // to the world, but one past the list that the loader looks in.
  world().SetSceneLoader(engine::SceneLoaderFor(root_.string()), outside + 1);
  auto error = world().LoadSceneNow(outside);
  EXPECT_EQ(error, "no scene with build index " + std::to_string(outside) + " in the project settings");
}

}  // namespace
