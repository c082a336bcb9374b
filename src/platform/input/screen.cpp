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

}  // namespace

int width() { return current().width; }
int height() { return current().height; }

void SetSize(int newWidth, int newHeight) {
  current() = {std::max(newWidth, 1), std::max(newHeight, 1)};
}

}  // namespace engine::Screen
