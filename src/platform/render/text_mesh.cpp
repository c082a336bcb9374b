/*
 * Registers TextMesh as a component; its behaviour is in the header.
 */
#include "platform/render/text_mesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh);

}  // namespace engine
