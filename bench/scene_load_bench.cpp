// Loading a 500-object scene file, instantiating a 50-object template 200 times, and
// tearing down 2,000 root objects at once (what a scene change does).
// Both files are written to a temporary assets folder first, so the figures measure the
// loader and builder rather than whatever the game's own scenes happen to hold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/json/json.h"

#include "platform/data/assets.h"
#include "platform/data/fields.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/world.h"

namespace {

constexpr int kSceneObjects = 500;
constexpr int kTemplateObjects = 50;
constexpr int kInstancesPerRun = 200;
constexpr int kScenesToUnload = 4;

// A component with the usual mix of fields: numbers, a colour, a list and a reference.
struct Marker : engine::Component {
  int count = 0;
  float speed = 0;
  engine::Color tint;
  std::vector<int> capacities;
  engine::Handle<engine::Transform> target;
  static void Describe(engine::Fields<Marker>& f) {
    f.Add("count", &Marker::count)
        .Add("speed", &Marker::speed)
        .Add("tint", &Marker::tint)
        .Add("capacities", &Marker::capacities)
        .Add("target", &Marker::target);
  }
};

engine::Json ObjectJson(int index, const std::string& targetName) {
  return {{"id", "o" + std::to_string(index)},
          {"name", "Object" + std::to_string(index)},
          {"position", {index % 20, 0, index / 20}},
          {"components",
           {{{"type", "Marker"},
             {"fields",
              {{"count", index}, {"speed", 1.5}, {"tint", "#3388ffff"}, {"capacities", {6, 9, 12}},
               {"target", {{"ref", targetName}}}}}}}}};
}

// A flat list of objects, each pointing at the first one ("o0").
engine::Json ObjectList(int count) {
  engine::Json objects = engine::Json::array();
  for (int i = 0; i < count; ++i) objects.push_back(ObjectJson(i, "o0"));
  return objects;
}

class BenchAssets {
 public:
  BenchAssets() {
    root_ = std::filesystem::temp_directory_path() / ("scene_load_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
    std::ofstream(root_ / "scenes/big.json") << engine::Json{{"objects", ObjectList(kSceneObjects)}}.dump();
    // The template's root holds its 49 other objects as children.
    engine::Json rootObject = ObjectJson(0, "crowd");
    rootObject["id"] = "crowd";
    rootObject["name"] = "Crowd";
    engine::Json children = ObjectList(kTemplateObjects - 1);
    for (auto& child : children) child["components"][0]["fields"]["target"] = {{"ref", "crowd"}};
    rootObject["children"] = children;
    std::ofstream(root_ / "templates/Crowd.json") << rootObject.dump();
    engine::Assets::SetRoot(root_.string());
  }
  ~BenchAssets() { std::filesystem::remove_all(root_); }
  std::string Scene() const { return (root_ / "scenes/big.json").string(); }

 private:
  std::filesystem::path root_;
};

BenchAssets& Files() {
  static BenchAssets files;
  return files;
}

void LoadScene500(benchmark::State& state) {
  auto& world = engine::World::Current();
  const std::string scene = Files().Scene();
  for (auto _ : state) {
    if (auto error = engine::LoadSceneFile(scene)) {
      state.SkipWithError(error->c_str());
      return;
    }
    state.PauseTiming();
    world.Reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSceneObjects);
}
BENCHMARK(LoadScene500)->Unit(benchmark::kMillisecond);

void Instantiate200Of50(benchmark::State& state) {
  auto& world = engine::World::Current();
  Files();
  const engine::TemplateRef crowd("Crowd");
  for (auto _ : state) {
    for (int i = 0; i < kInstancesPerRun; ++i) {
      if (!engine::Instantiate(crowd)) {
        state.SkipWithError("the Crowd template did not instantiate");
        return;
      }
    }
    state.PauseTiming();
    world.Reset();
    state.ResumeTiming();
  }
  // One item is one instance: 1000 / items_per_second is the milliseconds per instance.
  state.SetItemsProcessed(state.iterations() * kInstancesPerRun);
}
BENCHMARK(Instantiate200Of50)->Unit(benchmark::kMillisecond);

void Unload2000Roots(benchmark::State& state) {
  auto& world = engine::World::Current();
  const std::string scene = Files().Scene();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kScenesToUnload; ++i) {
      if (auto error = engine::LoadSceneFile(scene)) {
        state.SkipWithError(error->c_str());
        return;
      }
    }
    state.ResumeTiming();
    world.Reset();
  }
  state.SetItemsProcessed(state.iterations() * kScenesToUnload * kSceneObjects);
}
BENCHMARK(Unload2000Roots)->Unit(benchmark::kMillisecond);

}  // namespace

ENGINE_REGISTER_COMPONENT(Marker);

BENCHMARK_MAIN();
