#include "platform/render/light.h"

#include "platform/core/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

Light* Light::main() {
  for (Light* light : World::Current().FindObjectsOfType<Light>())
    if (light->enabled()) return light;
  return nullptr;
}

}  // namespace engine
