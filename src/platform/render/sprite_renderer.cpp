/*
 * Registers SpriteRenderer as a component; its behaviour is in the header.
 */
#include "platform/render/sprite_renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

}  // namespace engine
