#pragma once

namespace app {

// Enters the game's execution-order table (which component types are created and
// updated first) into the engine. Called once, before anything is loaded.
void RegisterExecutionOrder();

}  // namespace app
