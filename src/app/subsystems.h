#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/backends/front_end.h"
#include "platform/scene/world.h"

namespace app {

// Plugs every engine subsystem (input, audio, physics, tweens, rendering, the screen
// interface) into the world's frame loop for the given front end. The one place that
// knows them all. The one-line error of the first broken sound recipe, if any: the run
// cannot play what its scenes ask for.
std::optional<std::string> InstallSubsystems(engine::World& world, engine::FrontEnd& frontEnd,
                                             const std::filesystem::path& assetsDir);

// Hands a pointer change (window, touch or script) to the input layer.
void DeliverPointer(const engine::PointerStep& step);

}  // namespace app
