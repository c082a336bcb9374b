/*
 * Forwards to the current World, so the Singleton template needs no World header itself.
 */
#include "platform/scene/singleton.h"

#include "platform/scene/world.h"

namespace engine {

GameObject& CreateSingletonObject(const char* objectName) { return World::Current().CreateObject(objectName); }

void DestroyOwnObject(Component& self) { World::Current().Destroy(self.gameObject()); }

}  // namespace engine
