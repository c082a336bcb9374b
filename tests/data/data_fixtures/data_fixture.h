/*
 * Supplies the types that data tests load and the folder they load them from. Each Describe pairs
 * a name used in files with a member pointer, and that list is what the loader fills before Awake;
 * the probes then record what they saw in AwakeLog. DataTest resets the world, points asset lookup
 * at a fresh folder and empties the log, so a test writes its files through Write or LoadScene and
 * finds the results with On.
 */
#pragma once
// Shared by the data layer tests: probe components with one field of every kind, and a
// fixture that writes files into a throwaway assets folder.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/data/fields.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"
#include "scene/world_fixture.h"
#include "temp_folder.h"

namespace probe {

// What the probes saw in Awake, in order.
inline std::vector<std::string>& AwakeLog() {
  // A local static in an inline function is one object for the whole program, so all test sources
  // share this log. It outlives each test, hence the clear in DataTest::SetUp.
  static std::vector<std::string> log;
  return log;
}

enum class Mood { Calm, Angry, Sleepy };

struct Keys {
  // The default is a visible text, so an entry such as {"slot": 4} can be shown to have kept it.
  std::string playerName = "playerName";
  int slot = 0;
  static void Describe(engine::Fields<Keys>& f) { f.Add("playerName", &Keys::playerName).Add("slot", &Keys::slot); }
};

struct Tuning {
  float speed = 1;
  std::vector<engine::Color> teamColors;
  engine::TemplateRef runner;
  static void Describe(engine::Fields<Tuning>& f) {
    f.Add("speed", &Tuning::speed).Add("teamColors", &Tuning::teamColors).Add("runner", &Tuning::runner);
  }
};

// A second asset type, for asking for a file under a type it doesn't hold.
struct OtherTuning {
  int count = 0;
  static void Describe(engine::Fields<OtherTuning>& f) { f.Add("count", &OtherTuning::count); }
};

struct Partner : engine::Component {
  int value = 0;
  engine::Handle<Partner> next;
  static void Describe(engine::Fields<Partner>& f) { f.Add("value", &Partner::value).Add("next", &Partner::next); }
  // SpecialPartner inherits this, so it also logs itself as "Partner" plus the object name.
  void Awake() override { AwakeLog().push_back("Partner " + gameObject().name()); }
};

// Derives from Partner: a Handle<Partner> may point at one.
struct SpecialPartner : Partner {
  // Hides Partner's Describe and lists only value. The member pointer still has the type int
  // Partner::*, because value is declared in the base, so Add has to accept a base member.
  static void Describe(engine::Fields<SpecialPartner>& f) { f.Add("value", &SpecialPartner::value); }
};

// Has no Describe of its own: the case of a component without fields.
struct Plain : engine::Component {};

struct AllKinds : engine::Component {
  int count = 0;
  int64_t big = 0;
  uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  bool flag = false;
  std::string label;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion turn;
  engine::Color tint;
  Mood mood = Mood::Calm;
  std::vector<int> capacities;
  std::vector<bool> switches;
  std::vector<std::vector<float>> grid;
  // Fixed at two entries, unlike the vectors around it, which take their length from the file.
  std::array<engine::Color, 2> colors{};
  Keys keys;
  std::vector<Keys> moreKeys;
  engine::Handle<engine::GameObject> marker;
  engine::Handle<engine::Transform> target;
  engine::Handle<Partner> partner;
  engine::Handle<engine::Component> anything;
  std::vector<engine::Handle<engine::Transform>> points;
  engine::TemplateRef spawn;
  engine::AssetRef<Tuning> tuning;

  // Fields are already set when Awake runs.
  bool targetSetAtAwake = false;
  // Starts at -1 because count defaults to 0: a 0 here means Awake ran and saw the default, while
  // -1 means it never ran.
  int countAtAwake = -1;

  static void Describe(engine::Fields<AllKinds>& f) {
    f.Add("count", &AllKinds::count)
        .Add("big", &AllKinds::big)
        .Add("small", &AllKinds::small)
        .Add("speed", &AllKinds::speed)
        .Add("precise", &AllKinds::precise)
        .Add("flag", &AllKinds::flag)
        .Add("label", &AllKinds::label)
        .Add("v2", &AllKinds::v2)
        .Add("v3", &AllKinds::v3)
        .Add("v4", &AllKinds::v4)
        .Add("turn", &AllKinds::turn)
        .Add("tint", &AllKinds::tint)
        .Add("mood", &AllKinds::mood)
        .Add("capacities", &AllKinds::capacities)
        .Add("switches", &AllKinds::switches)
        .Add("grid", &AllKinds::grid)
        .Add("colors", &AllKinds::colors)
        .Add("keys", &AllKinds::keys)
        .Add("moreKeys", &AllKinds::moreKeys)
        .Add("marker", &AllKinds::marker)
        .Add("target", &AllKinds::target)
        .Add("partner", &AllKinds::partner)
        .Add("anything", &AllKinds::anything)
        .Add("points", &AllKinds::points)
        .Add("spawn", &AllKinds::spawn)
        .Add("tuning", &AllKinds::tuning);
  }
  void Awake() override {
    AwakeLog().push_back("AllKinds " + gameObject().name());
    targetSetAtAwake = static_cast<bool>(target);
    countAtAwake = count;
  }
};

}  // namespace probe

// A world plus a throwaway assets folder holding the game's project settings.
class DataTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    folder_ = std::make_unique<TempFolder>();
    root_ = folder_->path();
    // Read by full path from the shipped assets, so it doesn't depend on the asset root, which
    // moves to the temporary folder just below.
    ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
              std::nullopt);
    engine::Assets::SetRoot(root_.string());
    probe::AwakeLog().clear();
  }
  void TearDown() override {
    // The world is emptied while the folder still exists, and the root is moved away before the
    // folder is released.
    WorldTest::TearDown();
    engine::Assets::SetRoot("assets");
    folder_.reset();
  }

  // Writes assets/<relative> and returns its path.
  std::string Write(const std::string& relative, const std::string& text) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a loader opens the file. Writing the same path again replaces the old text.
    std::ofstream(path) << text;
    return path.string();
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  // Loads a scene file with the given text; returns the error, if any.
  std::optional<std::string> LoadScene(const std::string& text, const std::string& name = "scene.json") {
    // Repeated loads under the default name overwrite one file; pass another name when two scenes
    // must exist together.
    return engine::LoadSceneFile(Write("scenes/" + name, text));
  }

  template <class T>
  static T* On(const char* objectName) {
    // Gives null both for an unknown object and for one without a T, so check that the scene
    // loaded before using the result directly.
    engine::GameObject* object = world().Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
  }

  std::unique_ptr<TempFolder> folder_;
  std::filesystem::path root_;
};
