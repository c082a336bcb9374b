/*
 * Keeps the drawable's size and safe-area insets in two function-local statics and clamps what the
 * setters are given. Readers get copies, so a change goes through the setters.
 */
#include "platform/input/screen.h"

#include <algorithm>

namespace engine::Screen {
namespace {

constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

struct Size {
  int width = kHeadlessWidth;
  int height = kHeadlessHeight;
};

Size& current() {
  static Size size;
  return size;
}

Insets& currentInsets() {
  static Insets insets;
  return insets;
}

}  // namespace

int width() { return current().width; }
int height() { return current().height; }

void SetSize(int newWidth, int newHeight) {
  // At least one pixel each way, so a 0 by 0 window becomes 1 by 1 and dividing by either value
  // stays defined.
  current() = {std::max(newWidth, 1), std::max(newHeight, 1)};
}

Insets safeArea() { return currentInsets(); }

void SetSafeArea(Insets insets) {
  currentInsets() = {std::max(insets.left, 0.f), std::max(insets.top, 0.f), std::max(insets.right, 0.f),
                     std::max(insets.bottom, 0.f)};
}

}  // namespace engine::Screen
