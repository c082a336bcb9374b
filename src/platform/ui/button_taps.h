#pragma once

namespace engine {

// The "tap:<name>" debug action of scripts and tools: clicks the active button on the
// object of that name, as a finger lifted over it would (a button that is not
// interactable ignores it). The first such button in scene order takes the tap; a name
// no active button has is a warning. Installs once however often it is called (again
// after the debug actions were cleared); InstallUi calls it.
void InstallButtonTaps();

}  // namespace engine
