#pragma once

namespace engine {

class World;

// Plugs the physics step into the world's fixed steps: after each step's physics-step
// callbacks it moves the bodies, writes their poses to their transforms, then delivers
// trigger exits, trigger enters and collision enters, each in a fixed order. Installing
// again (for instance after the world's hooks were cleared) replaces the earlier step.
void InstallPhysics(World& world);

}  // namespace engine
