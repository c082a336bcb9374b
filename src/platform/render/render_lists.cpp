#include "platform/render/render_lists.h"

#include <string_view>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace engine {

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";
}  // namespace

RenderLists& RenderLists::Get() {
  static RenderLists lists;
  return lists;
}

// The tagged camera made first, else the first camera made; the list itself is in the
// order cameras were switched on.
Camera* RenderLists::mainCamera() {
  if (mainCameraListVersion_ == cameras_.version() && mainCameraTagChanges_ == GameObject::tagChanges())
    return mainCamera_;
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* camera : cameras_.items()) {
    if (!first || camera->creationSequence() < first->creationSequence()) first = camera;
    if (camera->CompareTag(kMainCameraTag) && (!tagged || camera->creationSequence() < tagged->creationSequence()))
      tagged = camera;
  }
  mainCamera_ = tagged ? tagged : first;
  mainCameraListVersion_ = cameras_.version();
  mainCameraTagChanges_ = GameObject::tagChanges();
  return mainCamera_;
}

}  // namespace engine
