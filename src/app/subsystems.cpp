#include "app/subsystems.h"

#include "platform/audio/audio_system.h"
#include "platform/gl/gl_renderer.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

namespace app {

std::optional<std::string> InstallSubsystems(engine::World& world, engine::FrontEnd& frontEnd,
                                             const std::filesystem::path& assetsDir) {
  engine::InstallInput(world);
  engine::InstallUi(world);
  // A run without graphics is a test or a simulation: it must never need a sound card.
  const std::vector<std::string> brokenSounds =
      engine::InstallAudio(world, !frontEnd.hasGraphics(), assetsDir / "sounds");
  if (!brokenSounds.empty()) return brokenSounds.front();
  // Nothing sounds before the first picture; a sound asked for before its clip is made
  // waits for it.
  frontEnd.RunAfterFirstPicture(engine::MakeNextAudioClip);
  engine::InstallPhysics(world);
  if (frontEnd.hasGraphics()) engine::gl::InstallGlRenderer(world);
  return std::nullopt;
}

void DeliverPointer(const engine::PointerStep& step) { engine::Input::FeedPointer(step); }

}  // namespace app
