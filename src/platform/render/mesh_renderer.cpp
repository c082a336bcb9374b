/*
 * Registers MeshRenderer as a component; its members are defined inline.
 */
#include "platform/render/mesh_renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

}  // namespace engine
