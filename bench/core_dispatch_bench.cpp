// Per-frame dispatch to 10,000 components against a plain loop of 10,000 virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/scene/world.h"

namespace {

constexpr int kComponentCount = 10000;

struct Empty : engine::Component {
  [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
// Two kinds, not inlinable, so the compiler cannot turn the baseline into a direct call of
// one known function: the loop pays for real virtual calls, as a scene of mixed types does.
struct PlainEmpty : PlainBase {
  [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};
struct OtherPlainEmpty : PlainBase {
  [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

void FrameDispatch(benchmark::State& state) {
  auto& world = engine::World::Current();
  world.Reset();
  for (int i = 0; i < kComponentCount; ++i) world.CreateObject().AddComponent<Empty>();
  world.Tick(1.0 / 60);  // first frame runs Start
  for (auto _ : state) world.Tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kComponentCount);
  world.Reset();
}
BENCHMARK(FrameDispatch);

void PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < kComponentCount; ++i) {
    if (i % 2)
      items.push_back(std::make_unique<OtherPlainEmpty>());
    else
      items.push_back(std::make_unique<PlainEmpty>());
  }
  for (auto _ : state)
    for (auto& item : items) item->Update();
  state.SetItemsProcessed(state.iterations() * kComponentCount);
}
BENCHMARK(PlainVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
