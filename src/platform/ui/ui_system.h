#pragma once

namespace engine {

class World;

// The screen interface in the frame loop: right after input is latched, the frame's
// pointer changes go to the controls they land on (the topmost graphic under a press
// decides, and the press goes to the nearest control at or above it in the hierarchy);
// in the Render phase every active canvas is drawn into CurrentUiDrawList(). Installs
// input and the "tap:<button name>" debug action too. Call once; later calls do nothing.
void InstallUi(World& world);

}  // namespace engine
