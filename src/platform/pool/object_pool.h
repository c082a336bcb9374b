#pragma once

#include <string_view>

namespace engine {

class GameObject;

// Keeps scene objects that are done with, switched off, to hand them out again instead
// of building new ones. Kept objects belong to the scene they were made in and go with
// it.
class ObjectPool {
 public:
  // Takes the object back: switched off and kept for Take. An object already being
  // destroyed (handed back from its own OnDestroy, say) cannot be kept and is let go.
  static void Return(GameObject& object);
  // A kept object of that name, switched on again; null when none is kept.
  static GameObject* Take(std::string_view name);
  static int keptCount();
  static void Clear();
};

}  // namespace engine
