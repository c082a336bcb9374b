#pragma once

// The drawable the game is shown on, in pixels. Front ends set it at start and whenever
// the window or page is resized; headless runs keep a portrait phone's size.
namespace engine::Screen {

int width();
int height();
void SetSize(int width, int height);

}  // namespace engine::Screen
