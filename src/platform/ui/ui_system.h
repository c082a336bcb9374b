#pragma once

namespace engine {

class World;

// The screen interface in the frame loop: right after input is latched, the frame's
// pointer changes go to the controls they land on (the topmost graphic under a press
// decides, and the press goes to the nearest control at or above it in the hierarchy).
// Installs input and the "tap:<button name>" debug action too. Call once; later calls do
// nothing.
void InstallUi(World& world);

// Draws every active canvas into CurrentUiDrawList() in the Render phase. Only a run that
// shows its frames needs it: laying out every text of the interface each frame is a large
// share of a headless frame. Call once; later calls do nothing.
void InstallUiDrawing(World& world);

}  // namespace engine
