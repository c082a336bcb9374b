#pragma once

// The drawable the game is shown on, in pixels. Front ends set it at start and whenever
// the window or page is resized; headless runs keep a portrait phone's size.
namespace engine::Screen {

int width();
int height();
void SetSize(int width, int height);

// How far in from each edge of the drawable the interface stays clear of a notch, the
// rounded corners or the home bar, in drawable pixels. Zero where the platform reports
// nothing (desktop, headless). Screen canvases lay out inside it.
struct Insets {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};
Insets safeArea();
// Front ends call this with what the device reports; negative values count as zero.
void SetSafeArea(Insets insets);

}  // namespace engine::Screen
