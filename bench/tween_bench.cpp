// One frame of 10,000 running position tweens against a plain loop of 10,000 vector
// lerps (goal: at most 4 times as long), and the heap allocations a running frame makes
// (goal: none). HandleWriteLoop shows why tweens write loose targets through their
// placement: resolving each target's handle and writing its transform costs more than
// the whole tween frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"

namespace {

// Every heap allocation of the process goes through here, so a frame's count is exact.
size_t allocationCount = 0;

}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

constexpr int kTweenCount = 10000;
constexpr float kFrameSeconds = 1.0f / 60;
// Long enough that no tween ends while it is measured.
constexpr float kTweenSeconds = 1e6f;

void StartTweens() {
  auto& world = engine::World::Current();
  world.Reset();
  for (int i = 0; i < kTweenCount; ++i) {
    engine::Transform& target = world.CreateObject().transform();
    target.SetPosition({static_cast<float>(i), 0, 0});
    engine::Tweens::Move(target, {static_cast<float>(i), 10, static_cast<float>(i % 7)}, kTweenSeconds);
  }
  engine::UpdateTweens(kFrameSeconds, kFrameSeconds);  // first frame out of the way
}

struct Lerps {
  std::vector<engine::Vector3> from, to, out;
  float t = 0;
  Lerps() : from(kTweenCount), to(kTweenCount), out(kTweenCount) {
    for (int i = 0; i < kTweenCount; ++i) {
      from[i] = {static_cast<float>(i), 0, 0};
      to[i] = {static_cast<float>(i), 10, static_cast<float>(i % 7)};
    }
  }
  void Frame() {
    t += 1e-6f;
    for (int i = 0; i < kTweenCount; ++i) out[i] = engine::Vector3::LerpUnclamped(from[i], to[i], t);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
};

void TweenFrame(benchmark::State& state) {
  StartTweens();
  const size_t allocationsBefore = allocationCount;
  for (auto _ : state) engine::UpdateTweens(kFrameSeconds, kFrameSeconds);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationCount - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kTweenCount);
  engine::World::Current().Reset();
}
BENCHMARK(TweenFrame);

void PlainLerpLoop(benchmark::State& state) {
  Lerps lerps;
  for (auto _ : state) lerps.Frame();
  state.SetItemsProcessed(state.iterations() * kTweenCount);
}
BENCHMARK(PlainLerpLoop);

// Moving the targets through their transforms, with no tween bookkeeping at all.
void HandleWriteLoop(benchmark::State& state) {
  auto& world = engine::World::Current();
  world.Reset();
  std::vector<engine::Handle<engine::Transform>> targets;
  for (int i = 0; i < kTweenCount; ++i) targets.emplace_back(world.CreateObject().transform());
  Lerps lerps;
  for (auto _ : state) {
    lerps.t += 1e-6f;
    for (int i = 0; i < kTweenCount; ++i)
      if (engine::Transform* target = targets[i].Get())
        target->SetPosition(engine::Vector3::LerpUnclamped(lerps.from[i], lerps.to[i], lerps.t));
  }
  state.SetItemsProcessed(state.iterations() * kTweenCount);
  world.Reset();
}
BENCHMARK(HandleWriteLoop);

// Both in turn in every iteration, so the ratio compares them under the same machine load.
void TweenFrameToLerpRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  StartTweens();
  Lerps lerps;
  Clock::duration tweens{}, plain{};
  size_t tweenAllocations = 0;
  for (auto _ : state) {
    const size_t allocationsBefore = allocationCount;
    const auto start = Clock::now();
    engine::UpdateTweens(kFrameSeconds, kFrameSeconds);
    const auto between = Clock::now();
    tweenAllocations += allocationCount - allocationsBefore;
    lerps.Frame();
    plain += Clock::now() - between;
    tweens += between - start;
  }
  state.counters["ratio"] = static_cast<double>(tweens.count()) / static_cast<double>(plain.count());
  state.counters["allocs_per_frame"] =
      static_cast<double>(tweenAllocations) / static_cast<double>(state.iterations());
  engine::World::Current().Reset();
}
BENCHMARK(TweenFrameToLerpRatio);

}  // namespace

BENCHMARK_MAIN();
