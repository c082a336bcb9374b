/*
 * Turns a world position and a count into coin icons that fly over the HUD to a counter.
 * GenerateCoins makes each icon a child of this object, places it and hands it to a tween
 * sequence; the end of that sequence calls CountCoin, so currentCoins grows as icons land, not
 * when they are asked for. Start has to find the camera before coins can appear.
 */
#include "collectibles/coin_manager.h"

#include "platform/base/math/random.h"
#include "platform/base/trace.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/scene/singleton.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_layout.h"

namespace game {

CoinManager& CoinManager::Instance() { return *engine::Singleton<CoinManager>::GetOrCreate("CoinManager"); }

void CoinManager::Awake() { engine::Singleton<CoinManager>::Claim(*this); }

void CoinManager::Start() {
  // Overwrites a target set before Start, so another target has to be set after it.
  targetCoins = kStartTarget;
  cam = engine::Camera::main();
}

void CoinManager::OnDestroy() { engine::Singleton<CoinManager>::Release(*this); }

void CoinManager::GenerateCoins(engine::Vector3 worldPosition, int amount) {
  // A request that comes before the camera is found is dropped whole: no icon, nothing added to
  // the count.
  if (amount <= 0 || !coinPrefab || !cam) return;
  auto* layout = GetComponent<engine::RectLayout>();
  const engine::Vector2 size = layout ? layout->rectSize() : engine::Vector2{};
  engine::Random& random = engine::Random::Shared();
  for (int i = 0; i < amount; ++i) {
    engine::GameObject* coin = engine::Instantiate(*coinPrefab, &transform());
    if (!coin) return;
    coin->transform().SetAsFirstSibling();
    coin->transform().SetLocalRotation(engine::Quaternion());
    coin->transform().SetLocalScale(engine::Vector3::one() * kIconScale);
    coin->SetActive(true);
    // From the camera's pixels to this rectangle's own units, centred on it.
    const engine::Vector3 screen = cam->WorldToScreenPoint(worldPosition);
    // With a rectangle 1080 units wide and a camera 540 pixels wide, screen x 405 becomes 405 * 2
    // - 540 = 270, right of the centre.
    const float x = screen.x * (size.x / static_cast<float>(cam->pixelWidth())) - 0.5f * size.x;
    const float y = screen.y * (size.y / static_cast<float>(cam->pixelHeight())) - 0.5f * size.y;
    auto* coinRect = coin->GetComponent<engine::RectLayout>();
    if (!coinRect) continue;
    // Icons are placed by their rectangles, from this one's centre.
    coinRect->anchorMin = coinRect->anchorMax = {0.5f, 0.5f};
    const engine::Vector2 start{x, y};
    coinRect->anchoredPosition = start;
    const engine::Vector2 scatter = random.InsideUnitCircle();
    const engine::Vector2 scattered = start + scatter * kScatterDistance;
    const engine::Vector2 destination = DestinationInOwnUnits();
    // The tween runs t from 0 to 1 and the setter blends between the two points. Everything is
    // captured by value because the tween outlives this call.
    const auto moveBetween = [coinRect](engine::Vector2 from, engine::Vector2 to, float seconds) {
      return engine::Tweens::To(
          *coinRect, [] { return 0.0f; },
          [coinRect, from, to](float t) { coinRect->anchoredPosition = from + (to - from) * t; }, 1.0f, seconds);
    };
    // One flight lasts 0.2 + 0.5 + 0.4 to 0.7 seconds, so coins of one batch land at slightly
    // different times.
    engine::Tweens::NewSequence()
        .Append(moveBetween(start, scattered, kScatterSeconds))
        .AppendInterval(kPauseSeconds)
        .Append(moveBetween(scattered, destination, random.Range(kShortestFlight, kLongestFlight)))
        .OnComplete([this] { CountCoin(); })
        .SetLink(*this);
  }
}

engine::Vector2 CoinManager::DestinationInOwnUnits() const {
  if (!coinUIDestination) return {};
  const engine::ScreenBox own = engine::ScreenBoxOf(transform());
  const engine::UiRect target = engine::ScreenRectOf(*coinUIDestination);
  // Guards the divisions below against a zero scale.
  if (own.pixelsPerUnit <= 0) return {};
  // Screen pixels run down from the top; this rectangle's units run up from its centre.
  return {(target.x + target.width / 2 - (own.rect.x + own.rect.width / 2)) / own.pixelsPerUnit,
          ((own.rect.y + own.rect.height / 2) - (target.y + target.height / 2)) / own.pixelsPerUnit};
}

void CoinManager::CountCoin() {
  ++currentCoins;
  engine::Trace::Event("coin", {{"count", currentCoins}});
  if (currentCoins >= targetCoins && !coinTargetReached) {
    // Set before the event is raised, so a listener that leads back here cannot raise it again.
    // With a target of 5 the fifth coin raises it; the sixth is just counted.
    coinTargetReached = true;
    coinTargetReached_.Invoke();
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CoinManager);
ENGINE_REGISTER_COMPONENT(game::Coin);
ENGINE_REGISTER_COMPONENT(game::UpgradePickup);
