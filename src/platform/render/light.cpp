/*
 * Enabled lights keep themselves in a shared list, and the main light is found by scanning it for
 * the lowest creation sequence, whatever the list's order.
 */
#include "platform/render/light.h"

#include "platform/render/render_lists.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

Light* Light::main() {
  Light* first = nullptr;
  for (Light* light : RenderLists::Get().lights().items())
    if (!first || light->creationSequence() < first->creationSequence()) first = light;
  return first;
}

void Light::OnEnable() { RenderLists::Get().lights_.Add(*this, listSlot_); }

void Light::OnDisable() { RenderLists::Get().lights_.Remove(listSlot_); }

Light::~Light() { Light::OnDisable(); }

}  // namespace engine
