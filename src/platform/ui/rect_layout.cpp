/*
 * Turns anchors, pivots and scales into rectangles on the screen. A walk up the parents stops at
 * the nearest canvas, then each level on the way back down derives its rectangle from its
 * parent's. Nothing is cached, so each query sees the current fields and costs one step per
 * ancestor. Sizes stay unscaled until ScreenBoxOf applies the gathered scale and shift and
 * converts to pixels.
 */
#include "platform/ui/rect_layout.h"

#include <optional>

#include "platform/input/screen.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

// A rectangle in the layout space of one object, and the map from that space to
// canvas units (uniform per axis: canvas = local * scale + shift).
struct Placement {
  Vector2 min, size;
  Vector2 scale{1, 1}, shift;
  Canvas* canvas = nullptr;
};

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }

// Gives nullopt when no canvas is found at or above the node. An object without a RectLayout keeps
// its parent's rectangle and scales about the centre of it.
std::optional<Placement> PlacementOf(const Transform& node) {
  if (auto* canvas = node.gameObject().GetComponent<Canvas>()) return Placement{canvas->layoutMin(), canvas->layoutSize(), {1, 1}, {}, canvas};
  const Transform* parentNode = node.parent();
  if (!parentNode) return std::nullopt;
  auto parent = PlacementOf(*parentNode);
  if (!parent) return std::nullopt;
  Placement own = *parent;
  Vector2 pivot{0.5f, 0.5f};
  if (auto* layout = node.gameObject().GetComponent<RectLayout>()) {
    const Vector2 anchorLow = Add(parent->min, Mul(layout->anchorMin, parent->size));
    const Vector2 anchorHigh = Add(parent->min, Mul(layout->anchorMax, parent->size));
    own.size = Add(Sub(anchorHigh, anchorLow), layout->sizeDelta);
    // With split anchors the reference point lies between them at the pivot's fraction: anchors at
    // 0 and 200 with pivot 0.25 give 50.
    const Vector2 reference = Add(anchorLow, Mul(layout->pivot, Sub(anchorHigh, anchorLow)));
    const Vector2 pivotPoint = Add(reference, layout->anchoredPosition);
    own.min = Sub(pivotPoint, Mul(layout->pivot, own.size));
    pivot = layout->pivot;
  }
  const Vector3 localScale = node.localScale();
  const Vector2 s{localScale.x, localScale.y};
  const Vector2 pivotPoint = Add(own.min, Mul(pivot, own.size));
  own.scale = Mul(parent->scale, s);
  // Scaling must leave the pivot point where it was. With the pivot at 100, scale 0.5 and an
  // unscaled parent, the shift is 50: 100 maps to 100, and 140 to 120.
  own.shift = Add(Mul(Sub(pivotPoint, Mul(pivotPoint, s)), parent->scale), parent->shift);
  return own;
}

}  // namespace

Vector2 RectLayout::offsetMin() const {
  // Relative to the anchor span, independent of the parent's size.
  return Sub(anchoredPosition, Mul(sizeDelta, pivot));
}

Vector2 RectLayout::offsetMax() const {
  return Add(anchoredPosition, Mul(sizeDelta, Sub({1, 1}, pivot)));
}

// Moves one corner and leaves the opposite one in place, by changing size and position together.
// With pivot 0.5, size 100 and position 0, moving the offset from -50 to -30 gives size 80 and
// position 10, so offsetMax is still 50.
void RectLayout::SetOffsetMin(Vector2 offset) {
  const Vector2 change = Sub(offset, offsetMin());
  sizeDelta = Sub(sizeDelta, change);
  anchoredPosition = Add(anchoredPosition, Mul(change, Sub({1, 1}, pivot)));
}

void RectLayout::SetOffsetMax(Vector2 offset) {
  const Vector2 change = Sub(offset, offsetMax());
  sizeDelta = Add(sizeDelta, change);
  anchoredPosition = Add(anchoredPosition, Mul(change, pivot));
}

void RectLayout::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
  const int axis = horizontal ? 0 : 1;
  const float anchor = fromEnd ? 1.f : 0.f;
  anchorMin[axis] = anchor;
  anchorMax[axis] = anchor;
  sizeDelta[axis] = size;
  // From the right edge, inset 10, size 40 and pivot 0.5 give -30, so the rectangle spans -50 to
  // -10 from that edge.
  anchoredPosition[axis] = fromEnd ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
}

Vector2 RectLayout::rectSize() const {
  auto placement = PlacementOf(transform());
  // Without a canvas there is no parent span to add, so sizeDelta stands alone.
  return placement ? placement->size : sizeDelta;
}

UiRect RectLayout::screenRect() const { return ScreenRectOf(transform()); }

UiRect ScreenRectOf(const Transform& node) { return ScreenBoxOf(node).rect; }

ScreenBox ScreenBoxOf(const Transform& node) {
  auto placement = PlacementOf(node);
  if (!placement || !placement->canvas) return {};
  const float pixels = placement->canvas->scaleFactor();
  const Vector2 low = Add(Mul(placement->min, placement->scale), placement->shift);
  const Vector2 size = Mul(placement->size, placement->scale);
  const float screenHeight = static_cast<float>(Screen::height());
  // Layout y grows upwards and screen y downwards, so the top edge is measured from the screen
  // height: height 600, low 100, size 50 and 2 pixels per unit give 300.
  return {{low.x * pixels, screenHeight - (low.y + size.y) * pixels, size.x * pixels, size.y * pixels},
          pixels * placement->scale.x};
}

Canvas* RectLayout::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

ENGINE_REGISTER_COMPONENT(RectLayout);

}  // namespace engine
