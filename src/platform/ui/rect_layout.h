#pragma once

#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

class Canvas;

// A rectangle placed inside its parent's rectangle (or the canvas): anchors are
// fractions of the parent (0, 0 is the bottom-left corner, 1, 1 the top-right); with
// both anchors equal the rectangle has sizeDelta as its size, otherwise it stretches
// between them and sizeDelta adds to that span. The pivot, a fraction of the rectangle
// itself, sits at anchoredPosition from the anchors' reference point, and is also the
// point the transform's scale shrinks the rectangle towards. Units are canvas units.
class RectLayout : public Component {
 public:
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Corners relative to the anchors: offsetMin from the anchorMin corner to the
  // rectangle's bottom-left, offsetMax from the anchorMax corner to its top-right.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // Anchors the rectangle to one parent edge, inset from it, with the given size along
  // that axis; the other axis is left alone.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Size in canvas units before any scale.
  Vector2 rectSize() const;
  // Where it lands on the screen now, in pixels from the top-left corner, scales of the
  // transform and its ancestors applied. Zero-sized when it is not under a canvas.
  UiRect screenRect() const;
  // The canvas it belongs to: the nearest ancestor (or itself) with a Canvas.
  Canvas* canvas() const;

  ENGINE_FIELDS(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
};

// The screen rectangle of any object under a canvas: its RectLayout's, or for an object
// without one, its parent's (it fills it). Zero-sized outside a canvas.
UiRect ScreenRectOf(const Transform& node);

// The same rectangle with the pixels one canvas unit covers there (the canvas scale
// times the horizontal scale of the object and its ancestors), which sizes text and
// rounded corners.
struct ScreenBox {
  UiRect rect;
  float pixelsPerUnit = 0;
};
ScreenBox ScreenBoxOf(const Transform& node);

}  // namespace engine
