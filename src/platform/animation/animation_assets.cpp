/*
 * Loads clips and controllers from JSON files under the asset root and keeps them in maps keyed by
 * path, so a second request for a name returns the same shared object without reading the file.
 * Controllers get their states' clips through LoadAnimationClip, so they share clips with scene
 * fields.
 */
#include "platform/animation/animation_assets.h"

#include <map>
#include "platform/base/json/json.h"

#include "platform/data/assets.h"
#include "platform/data/json_file.h"

namespace engine {
namespace {

struct Loaded {
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

// Loaded animations stay for the program's life and are shared by every animator.
Loaded& TheLoaded() {
  static Loaded loaded;
  return loaded;
}

std::string PathOf(const std::string& name) { return Assets::Root() + "/animations/" + name + ".json"; }

}  // namespace

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& name, std::string& error) {
  auto& clips = TheLoaded().clips;
  const std::string path = PathOf(name);
  // A hit leaves error as it was, so a caller has to judge by the returned pointer.
  if (auto found = clips.find(path); found != clips.end()) return found->second;
  engine::Json data;
  if (!ReadJsonFile(path, data, error)) return nullptr;
  std::shared_ptr<const AnimationClip> clip = AnimationClip::FromJson(data, name, path, error);
  // Just a success is kept: a name that failed is read from disk again at the next request.
  if (clip) clips.emplace(path, clip);
  return clip;
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& name, std::string& error) {
  auto& controllers = TheLoaded().controllers;
  const std::string path = PathOf(name);
  if (auto found = controllers.find(path); found != controllers.end()) return found->second;
  engine::Json data;
  if (!ReadJsonFile(path, data, error)) return nullptr;
  std::shared_ptr<const AnimatorController> controller =
      AnimatorController::FromJson(data, path, &LoadAnimationClip, error);
  if (controller) controllers.emplace(path, controller);
  return controller;
}

}  // namespace engine
