#pragma once

namespace engine {

class World;

// Plugs the physics step into the world's fixed steps: after each step's physics-step
// callbacks it moves the bodies, writes their poses to their transforms, then delivers
// trigger exits, trigger enters and collision enters, each in a fixed order. Contact calls
// go to every component of the receiving objects, switched off or not, so a behaviour can
// switch itself on in answer to a contact. Installing copies the layer collision matrix of
// the project settings loaded at that moment, and replaces any earlier installation (for
// instance after the world's hooks were cleared).
void InstallPhysics(World& world);

}  // namespace engine
